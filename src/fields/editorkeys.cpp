/*
 * Decides from the Ctrl and Alt state and the key code whether a keystroke goes to the window or
 * stays with the focused edit control.
 */
#include "fields/editorkeys.h"

#include <QKeyEvent>

namespace qv {

bool PassesToWindow(const QKeyEvent& key) {
    // Shift and Meta are masked out, so Ctrl+Shift+C is treated like Ctrl+C.
    const Qt::KeyboardModifiers held = key.modifiers() & (Qt::ControlModifier | Qt::AltModifier);
    if (!held)
        return false;
    // Any combination that includes Alt goes to the window, whatever the key.
    if (held != Qt::ControlModifier)
        return true; // Alt, Ctrl+Alt: mnemonics and accelerators
    switch (key.key()) {
    case Qt::Key_C:
    case Qt::Key_X:
    case Qt::Key_V:
    case Qt::Key_Z:
    case Qt::Key_A:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Insert:
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    // The Ctrl key pressed on its own also stays with the control.
    case Qt::Key_Control:
        return false;
    default:
        return true;
    }
}

} // namespace qv
