// Waiting in tests for what the event loop brings about.
#pragma once

#include <functional>

namespace bdtest {

// Runs the event loop until the condition holds (false after ms). Unlike
// QTest::qWaitFor it never sleeps, which would stall the browser's many small
// round trips; deferred deletes run outside any loop, as in the program.
bool WaitUntil(const std::function<bool()>& condition, int ms = 15000);

}  // namespace bdtest
