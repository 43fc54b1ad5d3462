#pragma once

#include <functional>
#include <string>

class CModuleList;
class CTaxDoc;
class QWidget;

namespace qv {

// Starts the program updater for the federal module or a state, with the parameters it
// expects; a second start while its window is open only brings that window forward.
class CProgramUpdate final {
public:
    CProgramUpdate(CTaxDoc& doc, CModuleList& modules, std::function<void()> save, QWidget* parent);

    // `moduleText` names the module ("" lets the user choose when states are active).
    void Run(const std::string& moduleText);

    // The updater's parameters; empty when the user closed the module choice.
    std::string Parameters(const std::string& moduleText);

private:
    void offerSave();

    CTaxDoc& m_doc;
    CModuleList& m_modules;
    std::function<void()> m_save;
    QWidget* m_parent;
};

} // namespace qv
