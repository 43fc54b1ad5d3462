#pragma once

#include "core/historylist.h"
#include "platform/messages.h"
#include "platform/view.h"

#include <QWidget>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

class CMemDataFile;
class CModuleList;
class CTaxModule;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace qv {

// A place in the explorer's trees: a module, a category of it, a form kind, a copy (0: a new
// copy) and a field. As a field reference the category rides in the module's high byte.
struct ExplorerNode {
    std::uint8_t module = 0;
    std::uint8_t category = 0; // 0 module item, 1 forms, 2 documents, 3 worksheets
    std::uint16_t form = 0;
    std::uint16_t copy = 0;
    std::uint16_t field = 0;
    bool operator==(const ExplorerNode&) const = default;

    FieldRef packed() const { return {std::uint16_t(module | (category << 8)), form, copy, field}; }
    static ExplorerNode unpack(const FieldRef& ref) {
        return {std::uint8_t(ref.module & 0xFF), std::uint8_t(ref.module >> 8), ref.form, ref.copy,
                ref.field};
    }
    FieldRef formRef() const { return {module, form, copy, field}; }
};

// The forms explorer: every form kind of every active module by category on the left, the
// contents of the left selection (categories, kinds, or a kind's copies and its "New Copy"
// line) on the right, and the buttons that add a state, open a copy or its interview,
// delete a copy and close the explorer.
class CFormsExpView final : public QWidget, public pf::View, public pf::MsgTarget {
    Q_OBJECT
public:
    enum : int {
        IdLeftTree = 1006,
        IdRightTree = 1015,
        IdAddState = 1012,
        IdOpen = 1010,
        IdQnA = 271,
        IdDelete = 1011,
        IdClose = 2,
    };
    // The accelerators' commands: Alt+T, Alt+N, Alt+Q, Alt+L, Alt+C.
    enum : int {
        CmdAddState = 3390,
        CmdOpen = 3391,
        CmdDelete = 3393,
        CmdClose = 3394,
        CmdQnA = 3395,
    };
    enum : unsigned { UM_OPEN_SELECTED = 0x81D, UM_LEFT_DOUBLE_CLICK = 0x81E };
    static constexpr const char* kNotDirect = "You can not open %s directly. You must create it "
                                              "by completing one of the forms listed below.";
    static const std::string& suggestionText();

    explicit CFormsExpView(CModuleList& modules, QWidget* parent = nullptr);

    // Builds the trees and selects the start: 0 the remembered node (else as 1), 1 the first
    // federal form, 2 the first form of the first state (else as 1). `at` overrides the mode.
    void InitialUpdate(int startMode, const std::optional<ExplorerNode>& at = std::nullopt);
    // The node the explorer starts on for a mode, as InitialUpdate picks it.
    ExplorerNode startNode(int startMode) const;
    // Hint 4 rebuilds both trees (modules came or went) and selects the first module.
    void onUpdate(pf::View* sender, long hint) override;
    pf::LRESULT onMessage(unsigned msg, pf::WPARAM wparam, pf::LPARAM lparam) override;

    // The buttons and their commands; each acts only while its button is enabled.
    bool press(int buttonId);
    bool runCommand(int commandId);
    bool isCommandEnabled(int commandId) const;
    bool OpenSelected();
    bool OpenQnA();
    bool DeleteSelected();
    // Selects the left item of a node, expanding its ancestors, and lists its contents.
    bool SelectNode(const ExplorerNode& node);

    QTreeWidget* leftTree() const { return m_left; }
    QTreeWidget* rightTree() const { return m_right; }
    QPushButton* button(int id) const;
    QString contentsLabel() const;
    std::optional<ExplorerNode> nodeOf(const QTreeWidgetItem* item) const;
    // The selected node: right tree first, else left tree.
    std::optional<ExplorerNode> selectedNode() const;
    int historyIndex() const { return m_historyIndex; }
    void setHistoryIndex(int index) { m_historyIndex = index; }

    // What the application provides.
    HistoryList* history = nullptr;
    CMemDataFile* returnFile = nullptr;
    std::function<bool(const FieldRef&, int flags)> openForm;
    std::function<void(int kind)> showReport;
    std::function<void(const std::string& script, const std::string& question)> openInterview;
    std::function<bool()> addState; // true when the set of modules changed
    std::function<void()> closeExplorer;
    std::function<bool()> suggestionPending;
    std::function<void()> clearSuggestion;
    std::function<void()> markModified;
    // The document's hint 1 (values changed) for the pane below this view.
    std::function<void(long hint)> passToPane;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Line {
        ExplorerNode node;
        bool copyLine = false; // an existing copy or the "New Copy" line
    };
    void buildLayout();
    QPushButton* makeButton(const char* text, int id, const char* tip);
    void buildLeft();
    void addModule(int number);
    QTreeWidgetItem* addItem(QTreeWidgetItem* parent, QTreeWidget* tree, const std::string& text,
                             const Line& line, int image, int selectedImage);
    void listContents(QTreeWidgetItem* left);
    void listCopies(const ExplorerNode& node);
    void onLeftSelected();
    void onRightSelected();
    void refreshFormImage(QTreeWidgetItem* item);
    QTreeWidgetItem* leftItemOf(const ExplorerNode& node) const;
    std::string pathOf(const QTreeWidgetItem* item) const;
    CTaxModule* moduleOf(const ExplorerNode& node) const;
    bool openNode(ExplorerNode node, bool copyLine);
    bool explainParents(const ExplorerNode& node);
    bool suggest(ExplorerNode& node);
    void openTarget(const ExplorerNode& node);
    void leftDoubleClicked();
    bool canDelete(const ExplorerNode& node) const;
    bool hasInterview(const ExplorerNode& node) const;
    void clearRecords();

    CModuleList& m_modules;
    QTreeWidget* m_left;
    QTreeWidget* m_right;
    QLabel* m_leftLabel;
    QLabel* m_rightLabel;
    std::map<int, QPushButton*> m_buttons;
    // The node records the tree items carry an index into.
    std::vector<Line> m_records;
    QTreeWidgetItem* m_shown = nullptr; // the left item whose contents are listed
    int m_historyIndex = -1;
    bool m_rebuilding = false;
};

} // namespace qv
