#pragma once

#include <string>

class CDIBButton;
class QWidget;

namespace qv {

// A push button drawn from the "IDB_SLTBTN" strip (normal, pressed, hover, disabled) stretched
// to `width` at its rounded ends, with its caption in Arial 8 point bold, white on the dark
// face. The button carries control id `id`.
CDIBButton* MakeSkinButton(QWidget* parent, const std::string& caption, int id, int width);

} // namespace qv
