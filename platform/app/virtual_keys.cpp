/*
 * Maps runs of consecutive Qt keys by their offset from the first key of the run, and the
 * remaining keys one by one.
 */
#include "platform/app/virtual_keys.h"

#include "platform/app/messages.h"

namespace bd::app {

unsigned VirtualKeyFromQt(int key, Qt::KeyboardModifiers modifiers) {
    if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        const unsigned digit = static_cast<unsigned>(key - Qt::Key_0);
        // The keypad's digits have numbers of their own.
        return (modifiers & Qt::KeypadModifier) ? 0x60 + digit : 0x30 + digit;
    }
    if (key >= Qt::Key_A && key <= Qt::Key_Z) {
        return 0x41 + static_cast<unsigned>(key - Qt::Key_A);
    }
    // F4 is three past F1, so it gives 0x70 + 3 = 0x73, the value of VK_F4.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12) {
        return 0x70 + static_cast<unsigned>(key - Qt::Key_F1);
    }
    switch (key) {
        case Qt::Key_Backspace:
            return VK_BACK;
        case Qt::Key_Tab:
        // Qt reports Shift+Tab as a key of its own; it gets Tab's number, so the caller has to
        // learn of the shift from the modifiers.
        case Qt::Key_Backtab:
            return VK_TAB;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return VK_RETURN;
        case Qt::Key_Shift:
            return VK_SHIFT;
        case Qt::Key_Control:
            return VK_CONTROL;
        case Qt::Key_Alt:
            return VK_MENU;
        case Qt::Key_Escape:
            return VK_ESCAPE;
        case Qt::Key_Space:
            return VK_SPACE;
        case Qt::Key_Left:
            return VK_LEFT;
        case Qt::Key_Up:
            return VK_UP;
        case Qt::Key_Right:
            return VK_RIGHT;
        case Qt::Key_Down:
            return VK_DOWN;
        case Qt::Key_Delete:
            return VK_DELETE;
        default:
            // Callers must take 0 as no key.
            return 0;
    }
}

}  // namespace bd::app
