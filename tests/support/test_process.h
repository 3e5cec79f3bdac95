// What every test process sets up before its first test: the source and build
// folders for fixtures, and a temporary folder of its own, so that suites
// running side by side never share a cookie jar, a lock or a download.
#pragma once

namespace bdtest {

void PrepareTestProcess();

}  // namespace bdtest
