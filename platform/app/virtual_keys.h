// Qt keys as the virtual-key numbers the window messages carry: digits and
// letters as their upper-case ASCII codes, the keypad's digits 0x60-0x69,
// F1-F12 0x70-0x7B, and the usual control keys. 0 for a key without a number.
#pragma once

#include <Qt>

namespace bd::app {

unsigned VirtualKeyFromQt(int qtKey, Qt::KeyboardModifiers modifiers);

}  // namespace bd::app
