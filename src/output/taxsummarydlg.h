#pragma once

#include "core/historylist.h"
#include "views/explaindlg.h"

#include <QDialog>
#include <QPointer>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class CModuleList;
class QComboBox;
class QFrame;
class QPushButton;

namespace qv {

class CFormPageWnd;

// "Tax Summary": the summary form of the federal return and of each active state return,
// drawn read-only on a form page, a drop-down to switch between them, Print and Close. A
// module's summary form is the form named after the module followed by "Summary"; a missing
// copy of it is made when the dialog opens and stays in the return.
class CTaxSummary final : public QDialog {
    Q_OBJECT
public:
    enum : int {
        IdReturns = 1028,
        IdFrame = 1020,
        IdPage = 1000,
        IdPrint = 3,
        IdClose = 1,
        IdExplain = 1030,
    };

    // `firstReturn` shows the federal summary first; otherwise the first state's when there
    // is one.
    CTaxSummary(CModuleList& modules, bool firstReturn, QWidget* parent = nullptr);
    ~CTaxSummary() override;

    QComboBox* returns() const { return m_returns; }
    CFormPageWnd* page() const { return m_page; }
    const std::vector<FieldRef>& entries() const { return m_entries; }
    // Shows entry `index` of the drop-down on the page.
    void showEntry(int index);
    // Prints the copy the page shows; false when there is nothing to print or no printer.
    bool print();
    // "Why this amount?" of the selected line (the button, its context menu, Ctrl+Shift+W);
    // false when its module recorded nothing for it or cannot explain.
    bool explainSelected();
    bool canExplainSelected() const;
    CExplainDlg* explanation() const { return m_explanation; }
    QPushButton* explainButton() const { return m_explain; }
    // The line a link of the explanation chose: the summary closes and the caller shows it.
    const std::optional<FieldRef>& chosenLine() const { return m_chosen; }

    // Prints a copy through the print selection when it is there; else the summary prints
    // from its layout on the application printer.
    std::function<bool(const FieldRef&)> printForm;

    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void findSummaries();
    // Sizes the dialog to the shown summary, within the main window.
    void fitToPage();
    void releaseCopies();
    void showLineMenu(const QPoint& globalPos);
    void chooseLine(bool chosen);

    CModuleList& m_modules;
    QComboBox* m_returns;
    QFrame* m_frame = nullptr;
    CFormPageWnd* m_page;
    QPushButton* m_print;
    QPushButton* m_close;
    QPushButton* m_explain;
    QPointer<CExplainDlg> m_explanation;
    std::optional<FieldRef> m_chosen;
    bool m_lineChosen = false;
    std::vector<FieldRef> m_entries;
    bool m_released = false;
};

} // namespace qv
