#pragma once

#include "views/formsexpview.h"
#include "views/formsview.h"

#include <QPointer>

#include <optional>

struct CField;

namespace qv {

class CMainFrame;
class CTaxApp;

// The forms explorer, the line-item details and the tax summary in the main window: fills
// their entry points in the application's seams, registers the explorer's commands and
// hands the form view and its toolbar the dialogs they ask for.
class ExplorerHost final {
public:
    ExplorerHost(CTaxApp& app, CMainFrame& frame);
    ~ExplorerHost();
    ExplorerHost(const ExplorerHost&) = delete;
    ExplorerHost& operator=(const ExplorerHost&) = delete;

    // Makes the explorer the main view; `at` reopens a remembered node without recording it.
    // Null when the form being edited refused to be left.
    CFormsExpView* ShowExplorer(int startMode, const std::optional<ExplorerNode>& at = {});
    CFormsExpView* explorer() const { return m_explorer; }

private:
    bool shown() const;
    void fillSeams();
    void registerCommands();
    void wireFormView();
    void recordHistory(CFormsExpView& view);
    void returnToInterview();
    bool addState();
    void showDetails(CField& field, const FieldRef& ref);
    void showSummary(bool federal);
    std::optional<SupportingPick> chooseSupportingForm(const FieldRef& field);
    FieldRef openSupportingForm(const FieldRef& field);

    CTaxApp& m_app;
    CMainFrame& m_frame;
    QPointer<CFormsExpView> m_explorer;
};

} // namespace qv
