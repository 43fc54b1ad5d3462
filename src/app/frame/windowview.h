#pragma once

#include "core/commandtable.h"
#include "core/historylist.h"
#include "platform/messages.h"

#include <QWidget>

#include <functional>
#include <string>

class CFieldEdit;
class CModuleList;
class HtmlWindow;

namespace qv {

class CFormPageWnd;
class CHistoryPane;
class HistoryNavigator;
class StripButton;
class ViewManager;

// The view in the lower row of the main window: the form behind the current question, the
// help for it, or the history list, one at a time, switched by a row of bitmap buttons, with
// a close button and a zoom button that lets the panes fill the window. While the keyboard
// focus is in it, the Edit commands act on the form pane's field.
class CWindowView final : public QWidget, public pf::MsgTarget, public CommandTarget {
    Q_OBJECT
public:
    enum Pane { FormPane = 1, HelpPane = 2, HistoryPane = 3 };
    // The view's private messages.
    enum : unsigned {
        UM_SHOW_FORM_PANE = 0x806,
        UM_SHOW_HELP_PANE = 0x807,
        UM_SHOW_HISTORY_PANE = 0x808,
        UM_SHOW_REF = 0x818,
        UM_SET_REF = 0x81A,
        UM_SHOW_VIEW = 0x81B,
        UM_LAYOUT_PANES = 0x81F,
    };
    static constexpr double kUpperShare = 0.45;

    CWindowView(CModuleList& modules, HistoryList& history, HistoryNavigator& navigator,
                ViewManager& views, QWidget* parent = nullptr);
    ~CWindowView() override;

    pf::LRESULT onMessage(unsigned msg, pf::WPARAM wparam, pf::LPARAM lparam) override;

    // Cut, Copy, Paste and the override and estimate commands on the form pane's field.
    bool handlesCommand(int id) const override;
    bool isCommandEnabled(int id) const override;
    bool isCommandChecked(int id) const override;
    void runCommand(int id) override;

    // The pane buttons' commands: 32782 form, 108 history, 32831 help, 136 close, 137 zoom.
    void RunCommand(int id);
    Pane visiblePane() const { return m_pane; }
    bool zoomed() const { return m_zoomed; }
    // The help topic of the current question; loaded when the help pane is shown.
    void setHelpTopic(const std::string& archive, const std::string& topic);
    // The history line chosen with its index: tested, then reopened (or refused with a message).
    void ChooseHistoryEntry(int index);
    // The panes an interview question asks for: the form pane on the copy `ref` names (an
    // empty page when its form is 0), the help and history panes together. With any of them
    // the view takes the lower 55 % of the window and shows the pane it showed last when that
    // one is asked for, else the first asked for; with none it disappears. Buttons of panes
    // not asked for are disabled.
    void ShowQuestionPanes(bool form, bool helpAndHistory, const FieldRef& ref);
    // Lets go of the form pane's copy without touching it: the copy is gone or belongs to a
    // return that is being replaced.
    void DropPage();

    CFormPageWnd* formPane() const { return m_form; }
    HtmlWindow* helpPane() const { return m_help; }
    CHistoryPane* historyPane() const { return m_history; }
    StripButton* button(int id) const;
    // The field reference the form pane shows.
    const FieldRef& shownRef() const { return m_shown; }

    // Asks the main view to store its field; false when it refused.
    std::function<bool()> commitMainView;
    // A value typed into the form pane changed the return.
    std::function<void()> onModified;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void showPane(Pane pane);
    void layoutButtons();
    void showRef(bool show);
    void zoom();
    void setShown(bool shown);
    // The form pane's editor while it edits a field of a shown pane; null otherwise.
    CFieldEdit* paneEditor() const;
    bool acceptsForPane(const HistoryEntry& entry, std::string& refusal) const;
    // The form pane holds a copy its form manager no longer has (deleted by the interview).
    bool shownCopyGone() const;

    CModuleList& m_modules;
    HistoryList& m_historyList;
    HistoryNavigator& m_navigator;
    ViewManager& m_views;
    CFormPageWnd* m_form;
    HtmlWindow* m_help;
    CHistoryPane* m_history;
    std::vector<StripButton*> m_buttons;
    FieldRef m_ref;   // the place to show in the form pane
    FieldRef m_shown; // the place the form pane shows
    std::string m_helpArchive;
    std::string m_helpTopic;
    bool m_helpLoaded = false;
    Pane m_pane = FormPane;
    bool m_zoomed = false;
};

// Values changed in the main view: the form pane below draws them (when the panes are there).
void RefreshLowerPane(ViewManager& views);

} // namespace qv
