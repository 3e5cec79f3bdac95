// Window properties as another X client reads them, for the tests' X peers.
#pragma once

#include <string>
#include <vector>

struct _XDisplay;

namespace bdtest {

// The names of the atoms in the window's _NET_WM_STATE; empty when it has none.
std::vector<std::string> ReadNetWmState(_XDisplay* display, unsigned long window);

}  // namespace bdtest
