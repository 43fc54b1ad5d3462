#pragma once

class QKeyEvent;

namespace qv {

// Whether a key pressed with Ctrl or Alt held belongs to the window rather than to the edit
// control that has the focus: every such key but the edit's own (Ctrl+C, Ctrl+X, Ctrl+V,
// Ctrl+Z, Ctrl+A, and the caret and deletion keys with Ctrl). Menu mnemonics and accelerators
// then work from inside a field, and such a key never types into it. Keys without Ctrl or Alt
// stay with the control.
bool PassesToWindow(const QKeyEvent& key);

} // namespace qv
