// "Why this amount?" in the program, on a return the return tool made: the dialog shows the
// trace `qvreturn explain` prints, its links go to the lines, the key and the context menu
// open it only where the line's module explains it, and the tax summary offers the same.
#include "app/frame/mainframe.h"
#include "app/frame/taxapp.h"
#include "app/hosts/formviewhost.h"
#include "core/commandids.h"
#include "fields/fieldedit.h"
#include "modules/modulelist.h"
#include "modules/taxmodule.h"
#include "output/taxsummarydlg.h"
#include "platform/profile.h"
#include "testenv.h"
#include "views/explaindlg.h"
#include "views/formlayout.h"
#include "views/formpagewnd.h"
#include "views/formsview.h"

#include <quorva/field.h>
#include <quorva/formcopy.h>
#include <quorva/formmanager.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>

#include <gtest/gtest.h>

#include <sstream>

namespace {

using qv::CTaxApp;
using qv::FieldRef;

// Single, wages 30,000 and 9,950 on two W-2s, Illinois in the return.
std::string makeReturn() {
    const std::string path = qvtest::env().root + "Why.ta2";
    for (const std::vector<std::string>& args : {std::vector<std::string>{"new", path},
                                                 {"set", path, "USF1040.FS", "0"},
                                                 {"add", path, "USDW2"},
                                                 {"add", path, "USDW2"},
                                                 {"set", path, "USDW2.WAGES", "30,000"},
                                                 {"set", path, "USDW2.WAGES,2", "9,950"},
                                                 {"state", path, "IL", "on"}}) {
        const qvtest::ToolRun run = qvtest::runTool("qvreturn", args);
        EXPECT_EQ(0, run.status) << args[0] << ": " << run.err;
    }
    return path;
}

// The text of every link of the dialog's document as it reads (its words are held together
// by no-break spaces), with its target.
std::vector<std::pair<QString, QString>> links(qv::CExplainDlg& dialog) {
    std::vector<std::pair<QString, QString>> out;
    for (QTextBlock b = dialog.text()->document()->begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (f.charFormat().isAnchor())
                out.emplace_back(f.text().replace(QChar::Nbsp, QLatin1Char(' ')),
                                 f.charFormat().anchorHref());
        }
    }
    return out;
}

class ExplainTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_path = makeReturn();
        pf::Profile::app().writeString("Modules", "IL", "1");
        pf::Profile::app().writeString("DATA", "LAST FILE OPENED", "");
        ASSERT_TRUE(app.InitInstance(
            CTaxApp::parseArguments({"quorva02", QString::fromStdString(m_path)})));
        QApplication::processEvents();
        forms()->ShowDefaultForm();
        QApplication::processEvents();
        ASSERT_NE(nullptr, forms()->view());
    }
    void TearDown() override { app.ExitInstance(); }

    qv::FormViewHost* forms() { return app.forms(); }
    qv::CFormPageWnd* page() { return forms()->view()->page(); }
    CFormManager* fm(const char* module) { return app.modules().FindByName(module)->formManager(); }
    FieldRef place(const char* module, const char* form, int ordinal, const char* name) {
        CFormManager* m = fm(module);
        const int f = m->FindForm(form);
        CFormCopy* copy = m->GetFormCopy(f, ordinal);
        EXPECT_NE(nullptr, copy) << form;
        return {std::uint16_t(app.modules().IndexOf(module)), std::uint16_t(f),
                std::uint16_t(copy ? copy->GetCopyNumber() : 0),
                std::uint16_t(m->FindField(f, name, 0))};
    }
    // Shows a line of a form on screen with the entry focus on it.
    void goTo(const FieldRef& ref) {
        ASSERT_TRUE(forms()->OpenForm(ref));
        QApplication::processEvents();
        ASSERT_NE(nullptr, page()->currentField());
        ASSERT_EQ(ref.field, page()->currentField()->GetFieldNumber());
    }
    void pressExplainKeys() {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget()
                                                      : static_cast<QWidget*>(app.mainFrame());
        QTest::keyClick(target, Qt::Key_W, Qt::ControlModifier | Qt::ShiftModifier);
        QApplication::processEvents();
    }
    std::string toolTrace(const char* line) {
        const qvtest::ToolRun run = qvtest::runTool("qvreturn", {"explain", m_path, line});
        EXPECT_EQ(0, run.status) << run.err;
        return run.out;
    }

    std::string m_path;
    CTaxApp app;
};

// Every line of the return tool's trace, in order, in the dialog opened from the keys.
TEST_F(ExplainTest, KeysOpenLine42WithTheTraceTheReturnToolPrints) {
    const std::string expected = toolTrace("USF1040.L42");
    ASSERT_NE(std::string::npos, expected.find("Form 1040 L42 = 5,060.00")) << expected;
    goTo(place("FEDERAL", "USF1040", 1, "L42"));
    pressExplainKeys();
    qv::CExplainDlg* dialog = forms()->view()->explanation();
    ASSERT_NE(nullptr, dialog);
    EXPECT_TRUE(dialog->isVisible());
    const QString collapsed = dialog->text()->toPlainText();
    EXPECT_TRUE(collapsed.contains(QStringLiteral("Tax Table row: at least 32,250 but less than "
                                                  "32,300, Single column.")))
        << collapsed.toStdString();
    // Only the line's own rule until its inputs are expanded.
    EXPECT_FALSE(collapsed.contains(QStringLiteral("Form W-2 (1) WAGES")));
    dialog->expandAll();
    std::string shown = dialog->text()->toPlainText().toStdString();
    for (const char* marker : {"[+] ", "[-] "})
        for (std::size_t at; (at = shown.find(marker)) != std::string::npos;)
            shown.erase(at, 4);
    std::istringstream lines(expected);
    std::size_t from = 0;
    for (std::string line; std::getline(lines, line);) {
        line.erase(0, line.find_first_not_of(' '));
        const std::size_t at = shown.find(line, from);
        ASSERT_NE(std::string::npos, at) << "missing or out of order: " << line << "\nin:\n"
                                         << shown;
        from = at + line.size();
    }
    QPixmap picture = dialog->grab();
    EXPECT_TRUE(
        picture.save(QString::fromStdString(qvtest::artifactDir() + "why-this-amount.png")));
}

// A link goes to its own copy and line: the second W-2's wages, not the first's.
TEST_F(ExplainTest, AnInputLinkGoesToItsCopyAndLine) {
    goTo(place("FEDERAL", "USF1040", 1, "L42"));
    ASSERT_TRUE(forms()->view()->RunCommand(qv::cmd::WhyThisAmount));
    qv::CExplainDlg* dialog = forms()->view()->explanation();
    ASSERT_NE(nullptr, dialog);
    dialog->expandAll();
    QString href;
    for (const auto& [text, target] : links(*dialog))
        if (text == QStringLiteral("Form W-2 (2) WAGES: 9,950.00"))
            href = target;
    ASSERT_FALSE(href.isEmpty());
    dialog->activateLink(href);
    QApplication::processEvents();
    const FieldRef wages = place("FEDERAL", "USDW2", 2, "WAGES");
    EXPECT_EQ(wages, forms()->view()->fieldRef());
    ASSERT_NE(nullptr, page()->currentField());
    EXPECT_EQ(wages.field, page()->currentField()->GetFieldNumber());
    EXPECT_EQ(995000, page()->currentField()->GetMoney());
    EXPECT_TRUE(dialog->isVisible()); // more links can be followed
}

// The command, the key and the editor's context menu agree: offered for a line the module
// traced, not for a typed entry nor for a line of a module without explanations.
TEST_F(ExplainTest, OfferedOnlyWhereTheLinesModuleExplainsIt) {
    struct Case {
        const char* module;
        const char* form;
        const char* line;
        bool offered;
    };
    for (const Case& c :
         {Case{"FEDERAL", "USF1040", "L42", true}, Case{"FEDERAL", "USF1040", "FNAME", false},
          Case{"IL", "IL1040", "TAX", false}}) {
        SCOPED_TRACE(std::string(c.form) + " " + c.line);
        goTo(place(c.module, c.form, 1, c.line));
        EXPECT_EQ(c.offered, app.mainFrame()->commands().isEnabled(qv::cmd::WhyThisAmount));
        std::unique_ptr<QMenu> menu = page()->editor()->BuildContextMenu();
        ASSERT_NE(nullptr, menu);
        QAction* item = nullptr;
        for (QAction* a : menu->actions())
            if (a->data().toInt() == qv::cmd::WhyThisAmount)
                item = a;
        ASSERT_NE(nullptr, item);
        EXPECT_EQ(c.offered, item->isEnabled());
        pressExplainKeys();
        EXPECT_EQ(c.offered, forms()->view()->explanation() != nullptr);
        if (forms()->view()->explanation())
            forms()->view()->explanation()->close();
        QApplication::processEvents();
    }
}

// The tax summary explains its selected line; a link closes it and names the line to show.
TEST_F(ExplainTest, TaxSummaryExplainsTheSelectedLine) {
    qv::CTaxSummary summary(app.modules(), true);
    summary.show();
    QApplication::processEvents();
    qv::CFormPageWnd* sheet = summary.page();
    int control = 0;
    for (const qv::LayoutRecord& r : sheet->records())
        if (r.fieldName == "TAX")
            control = r.controlNumber;
    ASSERT_NE(0, control);
    // The page's focus sits on its first line, which nobody chose: nothing is offered yet.
    EXPECT_FALSE(summary.explainButton()->isEnabled());
    // A click on the line's box selects it (the summary's page sits at x = 50, y = 0 twips).
    const qv::LayoutBounds box = qv::Normalize(sheet->recordOf(control)->box);
    const QPoint centre(((box.left + box.right) / 2 + 50) / 15 -
                            sheet->horizontalScrollBar()->value(),
                        -(box.top + box.bottom) / 2 / 15 - sheet->verticalScrollBar()->value());
    QTest::mouseClick(sheet->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
    QApplication::processEvents(); // the page hides the editor the click showed
    ASSERT_NE(nullptr, sheet->currentField());
    EXPECT_EQ(
        sheet->recordOf(control)->fieldName,
        app.modules().federal()->GetFieldName(sheet->currentField()->GetCopy()->GetFormIndex(),
                                              sheet->currentField()->GetFieldNumber()));
    EXPECT_TRUE(summary.explainButton()->isEnabled());
    // The keys work wherever the click left the focus (the page shows no editor to hold it).
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(nullptr, focus);
    EXPECT_EQ(&summary, focus->window());
    QTest::keyClick(focus, Qt::Key_W, Qt::ControlModifier | Qt::ShiftModifier);
    QApplication::processEvents();
    qv::CExplainDlg* dialog = summary.explanation();
    ASSERT_NE(nullptr, dialog);
    EXPECT_EQ("5,060.00", dialog->trace().value);
    QString href;
    for (const auto& [text, target] : links(*dialog))
        if (text.startsWith(QStringLiteral("Form 1040 L61")))
            href = target;
    ASSERT_FALSE(href.isEmpty()) << dialog->text()->toPlainText().toStdString();
    dialog->activateLink(href);
    QApplication::processEvents();
    EXPECT_FALSE(summary.isVisible());
    ASSERT_TRUE(summary.chosenLine().has_value());
    EXPECT_EQ(place("FEDERAL", "USF1040", 1, "L61"), *summary.chosenLine());
}

} // namespace
