#pragma once

#include "core/commandtable.h"
#include "core/question.h"
#include "platform/messages.h"
#include "platform/tilesheet.h"
#include "platform/view.h"

#include <QWidget>

#include <array>
#include <functional>
#include <string>
#include <vector>

class HtmlWindow;
class InterviewFlow;
class QLabel;
class QToolButton;
struct CField;
struct CFormCopy;

namespace qv {
struct AppSeams;
class CStepsPanel;
class ModuleSet;
} // namespace qv

// The interview's messages, beside the shared ones.
namespace ivmsg {
enum : unsigned {
    LoadByName = 0x805,  // lparam: const char* full name
    MayGoOn = 0x809,     // view -> page: non-zero = yes
    Remember = 0x815,    // wparam: take the copy too; lparam: Question*
    GoTo = 0x816,        // lparam: Question*; low word of wparam isBranch, high word keepTop
    HelpRefresh = 0x807, // view -> help pane
    CopyChanged = 0x81A, // wparam 1: lparam CopyContext*; wparam 0: lparam Question*
    ShowPanes = 0x81B,   // view -> frame: wparam non-zero when any pane is shown
};
} // namespace ivmsg

// The interview view: the current question's page, the left-hand images, the step and side
// buttons, and the steps panel. It draws what the question flow decides and turns page
// buttons into page commands.
class CTaxView final : public QWidget,
                       public pf::View,
                       public pf::MsgTarget,
                       public qv::CommandTarget {
    // The frame knows the view by its class name: its bar, and that it stores the value being
    // typed before a command runs.
    Q_OBJECT
public:
    // The view's own commands (ids) beside the page commands sent by name.
    enum Command : int {
        Continue = 110,
        Details = 115,
        Advisor = 127,
        TaxGuide = 272,
        DeleteCopy = 32867,
        SupportingForm = 32776,
        OverrideField = 32777,
        ClearOverride = 32778,
        MarkEstimate = 32779,
        AddDetails = 32780,
        Copy = 57634,
        Cut = 57635,
        Paste = 57637,
        BypassPdc = 3311,
        EfBypass = 32996,
    };
    static std::vector<int> commandIds();

    struct Panes {
        bool form = false, help = false, history = false;
    };

    CTaxView(InterviewFlow& flow, const qv::ModuleSet& modules, QWidget* parent = nullptr);
    ~CTaxView() override;

    // Where commands for other subsystems go; both may be left unset.
    void setSeams(const qv::AppSeams* seams) { m_seams = seams; }
    // Runs a main-window command; false when it could not run.
    std::function<bool(int id)> frameCommand;
    // The main window, told of each question about to be shown (UM_QUESTION_SHOWN); may be
    // null.
    void setFrame(pf::MsgTarget* frame) { m_frame = frame; }
    // Values of the return may have changed: a value stored on the page, a question shown
    // after its set-fields ran, a document update. The refund indicator follows.
    std::function<void()> onValuesChanged;
    // The frame is told which panes the question wants (message 0x81B).
    std::function<void(const Panes&)> onPanes;
    // The folder generated audit scripts are written to (program folder when empty).
    void setScriptFolder(const std::string& folder) { m_scriptFolder = folder; }
    const std::string& scriptFolder() const { return m_scriptFolder; }

    // Draws `q`: images, buttons, page, panes and help topic.
    void ShowQuestion(Question& q);
    void ApplySetFields(const Question& q, bool invert);
    bool RunCommand(int id);
    bool IsCommandEnabled(int id) const;
    // Page command 0x823 by name; false when the name is not a command.
    bool PageCommand(const std::string& name, const std::string& argument);
    // Continue (command 110); false when nothing new was shown.
    bool DoContinue();

    pf::LRESULT onMessage(unsigned msg, pf::WPARAM wparam, pf::LPARAM lparam) override;
    // Another view or command changed the return (states, imports, a new return).
    void onUpdate(pf::View* sender, long hint) override;

    // While the view is the active one, the Edit menu's clipboard and field commands act on
    // the page's focused control and field.
    bool handlesCommand(int id) const override;
    bool isCommandEnabled(int id) const override { return IsCommandEnabled(id); }
    void runCommand(int id) override { RunCommand(id); }

    InterviewFlow& flow() { return m_flow; }
    const qv::ModuleSet& modules() const { return m_modules; }
    const qv::AppSeams* seams() const { return m_seams; }
    HtmlWindow* page() const { return m_page; }
    qv::CStepsPanel* stepsPanel() const { return m_steps; }
    QToolButton* continueButton() const { return m_continue; }
    QToolButton* stepButton(int step) const { return m_stepButtons.at(std::size_t(step - 1)); }
    QToolButton* advisorButton() const { return m_advisor; }
    QToolButton* taxGuideButton() const { return m_taxGuide; }
    QToolButton* detailsButton() const { return m_details; }
    // The names of the left-hand images shown, empty where none.
    const std::array<std::string, 5>& leftImages() const { return m_imageNames; }
    const Panes& panes() const { return m_panes; }
    int pageMode() const { return m_pageMode; }
    // The help pane's archive and page for the shown question.
    const std::string& helpArchive() const { return m_helpArchive; }
    const std::string& helpPage() const { return m_helpPage; }
    // The focused field of the page and its copy; null when none.
    CField* focusedField(CFormCopy** copy = nullptr) const;
    // The field of the page's first field-bound control (an alert page's hidden field).
    CField* pageField() const;

    // The view's Tab order, in reading order: the topics, the e-file button, the page, then
    // the buttons down the right.
    std::vector<QWidget*> tabOrder() const;
    // Moves the focus to the next (previous) usable stop after the one holding `from`,
    // round the view; false when there is no other.
    bool moveFocus(QWidget* from, bool backwards);

protected:
    bool focusNextPrevChild(bool next) override;
    // The tiled background.
    void paintEvent(QPaintEvent* event) override;

private:
    QToolButton* makeButton(const std::string& bitmap, int command, const char* tooltip);
    void buildLayout();
    void ShowImages(const Question& q);
    void ShowButtons(const Question& q);
    void ShowPage(const Question& q);
    void ShowPanes(const Question& q);
    // The refund indicator and the steps panel's marks follow the return's values.
    void valuesChanged();
    void SetHelpTopic(const Question& q);
    void FieldCommand(int id);
    // 32776: the supporting-form dialog for the focused field; its copy becomes the context.
    void OpenSupportingForm();

    InterviewFlow& m_flow;
    const qv::ModuleSet& m_modules;
    const qv::AppSeams* m_seams = nullptr;
    pf::MsgTarget* m_frame = nullptr;
    std::string m_scriptFolder;
    bool m_small = false;
    HtmlWindow* m_page = nullptr;
    qv::CStepsPanel* m_steps = nullptr;
    QToolButton* m_advisor = nullptr;
    QToolButton* m_taxGuide = nullptr;
    QToolButton* m_delete = nullptr;
    QToolButton* m_supForm = nullptr;
    QToolButton* m_details = nullptr;
    QToolButton* m_continue = nullptr;
    std::array<QToolButton*, 7> m_stepButtons{};
    std::array<QLabel*, 5> m_images{};
    std::array<std::string, 5> m_imageNames;
    int m_pageMode = 2;
    Panes m_panes;
    std::string m_helpArchive;
    std::string m_helpPage;
    std::string m_shownName;
    // The shown question's help pages, kept as text: the question itself may leave the stack.
    std::string m_shownAdvisor;
    std::string m_shownTaxGuide;
    pf::TileSheet m_background;
};
