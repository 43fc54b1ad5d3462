#pragma once

class QDialog;
class QString;

namespace qv {

// The program's dialogs sit on the main window's background tile with light texts and
// buttons skinned like the bitmap buttons, not on the toolkit's plain face.
void applyDialogLook(QDialog& dialog);
// The style of a push button drawn like the program's bitmap buttons.
const QString& skinnedButtonStyle();

} // namespace qv
