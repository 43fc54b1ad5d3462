/*
 * Prints form copies to a PDF and reads it back with the pdftotext and pdfinfo command-line tools
 * to check page count, placed text and the date-time foot. The FormPrintTest fixture builds a
 * two-page layout, fills three fields and points the QUORVA_PRINT_PDF variable at a per-test file.
 * Tests then print either through the forms view's print command or directly through
 * CLayoutPrinter's load and print calls. Two screenshot tests instead render Form 1040 from the
 * program's data file into PNG artifacts for people to inspect, with light pixel and font checks.
 */
#include "formviewtestsupport.h"

#include "core/appsettings.h"
#include "platform/appprinter.h"
#include "views/formsview.h"
#include "views/layoutprinter.h"

#include <QFontMetrics>
#include <QImage>
#include <QRegularExpression>

#include <cstdlib>

namespace {

using namespace fvtest;

// Extracts one page's text, with layout kept, into a file under the test root and returns its
// contents; a nonzero tool exit fails the test, but the file is still read.
std::string pdfText(const std::string& pdf, int page) {
    const std::string out = qvtest::env().root + "page" + std::to_string(page) + ".txt";
    const std::string command = "pdftotext -layout -f " + std::to_string(page) + " -l " +
                                std::to_string(page) + " '" + pdf + "' '" + out + "'";
    EXPECT_EQ(0, std::system(command.c_str())) << command;
    return qvtest::readFile(out);
}

// Takes the page count from pdfinfo's "Pages:" line and returns 0 when that line is missing, which
// fails any page-count assertion.
int pdfPages(const std::string& pdf) {
    const std::string out = qvtest::env().root + "pdfinfo.txt";
    const std::string command = "pdfinfo '" + pdf + "' > '" + out + "'";
    EXPECT_EQ(0, std::system(command.c_str()));
    const QString info = QString::fromStdString(qvtest::readFile(out));
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

// pdftotext spreads the two blanks of the foot to the text's width.
const QRegularExpression kFoot(QStringLiteral("\\d\\d/\\d\\d/\\d\\d\\s+\\d\\d:\\d\\d[AP]M"));

class FormPrintTest : public FormViewTest {
protected:
    void SetUp() override {
        // Two layout pages: the second starts 11200 units down.
        start({{"USF1040",
                {header(-22400), text("Your first name", -600, 720),
                 entry("FNAME", 1, -900, 720, 2880), entry("L21", 2, -1400, 720, 2880),
                 text("Second page", -11600, 720), entry("LNAME", 3, -12000, 720, 2880)}}});
        // Copy 1 is the copy the print tests use; FNAME and L21 lie on page one and LNAME on page
        // two.
        CFormCopy* copy = fm->GetFormCopy(form("USF1040"), 1);
        field(copy, "FNAME")->SetText("JOHNQ");
        field(copy, "LNAME")->SetText("TAXPAYER");
        // The first test expects this to print as 1,234.56, so the amount is held in hundredths.
        field(copy, "L21")->SetMoney(123456);
        pdf = qvtest::artifactDir() +
              ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".pdf";
        // A PDF left by an earlier run is removed so that a print which writes nothing cannot pass
        // on stale content.
        std::remove(pdf.c_str());
        setenv("QUORVA_PRINT_PDF", pdf.c_str(), 1);
    }
    void TearDown() override {
        // The variable is cleared so that later tests in the process do not print to this test's
        // file.
        unsetenv("QUORVA_PRINT_PDF");
        FormViewTest::TearDown();
    }
    std::string pdf;
};

TEST_F(FormPrintTest, PrintingACopyWritesItsValuesPageByPageWithTheDateFoot) {
    // DateTime 1 turns the foot on; the next test writes 0 and expects none.
    qv::settings::writeInt("Print", "DateTime", 1);
    qv::CFormsView view(modules);
    view.resize(800, 600);
    view.InitialUpdate();
    ASSERT_TRUE(view.RunCommand(qv::formcmd::IdPrintCopy));
    ASSERT_EQ(2, pdfPages(pdf));
    const std::string one = pdfText(pdf, 1);
    EXPECT_NE(std::string::npos, one.find("Your first name")) << one;
    EXPECT_NE(std::string::npos, one.find("JOHNQ")) << one;
    EXPECT_NE(std::string::npos, one.find("1,234.56")) << one;
    // TAXPAYER belongs on page two, so finding it here would mean the page split is wrong.
    EXPECT_EQ(std::string::npos, one.find("TAXPAYER")) << one;
    EXPECT_TRUE(QString::fromStdString(one).contains(kFoot)) << one;
    const std::string two = pdfText(pdf, 2);
    EXPECT_NE(std::string::npos, two.find("TAXPAYER")) << two;
    EXPECT_NE(std::string::npos, two.find("Second page")) << two;
    EXPECT_TRUE(QString::fromStdString(two).contains(kFoot)) << two;
}

TEST_F(FormPrintTest, WithoutTheDateTimeSettingThereIsNoFoot) {
    qv::settings::writeInt("Print", "DateTime", 0);
    qv::CLayoutPrinter printer;
    CFormCopy* copy = fm->GetFormCopy(form("USF1040"), 1);
    ASSERT_TRUE(printer.load(*modules.federal(), form("USF1040"), *copy));
    EXPECT_EQ(2, printer.pageCount());
    // The foot choice is passed to print as an argument, taken from dateTimeSetting after the
    // setting was written as 0.
    ASSERT_TRUE(printer.print(pf::appPrinter(), qv::CLayoutPrinter::dateTimeSetting()));
    const std::string one = pdfText(pdf, 1);
    EXPECT_NE(std::string::npos, one.find("JOHNQ")) << one;
    EXPECT_FALSE(QString::fromStdString(one).contains(kFoot)) << one;
}

TEST(LayoutPrinterFoot, TimeFormat) {
    // Unlike kFoot, the exact form requires two spaces between date and time and nothing else on
    // the line.
    const QRegularExpression exact(QStringLiteral("^\\d\\d/\\d\\d/\\d\\d  \\d\\d:\\d\\d[AP]M$"));
    EXPECT_TRUE(QString::fromStdString(qv::CLayoutPrinter::footText()).contains(exact));
}

// Form 1040 page 1 from the program's own data file, for people to look at.
class Form1040Screenshot : public ModuleListTest {};

TEST_F(Form1040Screenshot, PageOneIsSavedAsAnArtifact) {
    load({});
    ASSERT_EQ(1, modules.InitEmptyReturn());
    CFormManager* fm = modules.federal()->formManager();
    const int index = fm->FindForm("USF1040");
    // Without a USF1040 layout in the data file there is nothing to draw, so the test skips rather
    // than fails.
    if (modules.federal()->dataFile().GetLength("USF1040") == 0)
        GTEST_SKIP() << "the program's FEDERAL.DAT carries no Form 1040 layout";
    CFormCopy* copy = fm->GetFormCopy(index, 1);
    copy->GetField(fm->FindField(index, "FNAME", 0))->SetText("JOHN");
    copy->GetField(fm->FindField(index, "LNAME", 0))->SetText("TAXPAYER");
    QWidget window;
    window.resize(1280, 1024);
    // The page widget is parented to window, which deletes it when window goes out of scope.
    auto* page = new qv::CFormPageWnd(modules, &window);
    page->resize(1280, 1024);
    window.show();
    page->OpenCopy({1, std::uint16_t(index), 1, 0});
    // Processing events lets the opened copy lay out and paint before isLoaded and grab are
    // checked.
    QApplication::processEvents();
    ASSERT_TRUE(page->isLoaded());
    const QImage shot = window.grab().toImage();
    const std::string path = qvtest::artifactDir() + "form1040-page1.png";
    ASSERT_TRUE(shot.save(QString::fromStdString(path), "PNG"));
    // Something besides the cream background was drawn.
    int inked = 0;
    // Every fourth pixel in each direction is sampled; more than 500 samples that differ from the
    // background colour count as a drawn page.
    for (int y = 0; y < shot.height(); y += 4)
        for (int x = 0; x < shot.width(); x += 4)
            inked += shot.pixelColor(x, y) != QColor(239, 231, 214);
    EXPECT_GT(inked, 500);
}

// Form 1040 with large amounts and the editor open on one of them, for people to check
// that the amounts stay inside their boxes and keep their size in the editor.
TEST_F(Form1040Screenshot, LargeAmountsAndAFocusedEditor) {
    load({});
    ASSERT_EQ(1, modules.InitEmptyReturn());
    CFormManager* fm = modules.federal()->formManager();
    const int index = fm->FindForm("USF1040");
    if (modules.federal()->dataFile().GetLength("USF1040") == 0)
        GTEST_SKIP() << "the program's FEDERAL.DAT carries no Form 1040 layout";
    CFormCopy* copy = fm->GetFormCopy(index, 1);
    CField* other = nullptr;
    // Each amount is set with the has-value and entered flags and refreshed so it draws as a user
    // entry; the last field in the loop is the one focused below.
    for (const char* name : {"L8b", "L10", "L11", "L14", "L21"}) {
        CField* f = copy->GetField(fm->FindField(index, name, 0));
        ASSERT_NE(nullptr, f) << name;
        f->SetMoney(123456789);
        f->SetFlag(FF_HASVALUE | FF_ENTERED, 1);
        f->Refresh();
        other = f;
    }
    QWidget window;
    window.resize(1000, 900);
    auto* page = new qv::CFormPageWnd(modules, &window);
    page->resize(1000, 900);
    window.show();
    page->OpenCopy({1, std::uint16_t(index), 1, 0});
    QApplication::processEvents();
    ASSERT_TRUE(page->isLoaded());
    // Focus moves to that field by message, with the field number and form index, and the editor
    // should then open over it.
    pf::sendMessage(page, pf::UM_GOTO_FIELD, pf::WPARAM(other->GetFieldNumber()), index);
    QApplication::processEvents();
    ASSERT_EQ(other, page->currentField());
    ASSERT_TRUE(page->editor()->isVisible());
    // Show the editor's neighbourhood: the lower part of page one.
    page->verticalScrollBar()->setValue(
        std::max(0, page->editor()->y() + page->verticalScrollBar()->value() - 450));
    // The editor's y is relative to the viewport, so adding the current scroll value gives its
    // content position; scrolling to 450 pixels above it, clamped at 0, keeps it in the shot.
    QApplication::processEvents();
    const QImage shot = window.grab().toImage();
    const std::string path = qvtest::artifactDir() + "form1040-amounts-editor.png";
    ASSERT_TRUE(shot.save(QString::fromStdString(path), "PNG"));
    // The editor must be at least as tall as a line of its own font, so large amounts are not
    // clipped vertically while edited.
    EXPECT_LE(QFontMetrics(page->editor()->font()).height(), page->editor()->height());
}

} // namespace
