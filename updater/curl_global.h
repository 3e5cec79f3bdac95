// libcurl's global state: set up once, on the first use in the process. It is
// never torn down: at exit the kernel frees it, and a worker still inside a
// transfer then cannot meet a cleaned-up library.
#pragma once

namespace bd::updater {

void EnsureCurlGlobal();

}  // namespace bd::updater
