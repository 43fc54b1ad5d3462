// The page window: loading, focus over links, link reports, scrolling and printing.
#include "htmltestutil.h"
#include "testenv.h"

#include "html/help/helparchivereader.h"
#include "html/layout/section.h"
#include "html/window/htmlurlwnd.h"
#include "html/window/htmlwindow.h"
#include "platform/messagebox.h"
#include "platform/recordingdc.h"
#include "storage/memdatafile.h"

#include <QApplication>
#include <QFile>
#include <QPdfWriter>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// The view that embeds a page: notes what the page sends it.
class Host final : public QWidget, public pf::MsgTarget {
public:
    struct Message {
        unsigned msg;
        pf::WPARAM wparam;
        std::string text;
    };
    // The page is made to fill the 400 by 300 host exactly, so the view size that the scrolling,
    // wrapping and focus checks depend on is the host's own size.
    Host() {
        resize(400, 300);
        page = new HtmlWindow(this);
        page->setGeometry(0, 0, 400, 300);
    }
    // Every message is recorded and answered with 1. For UM_LINK_CLICKED the wparam carries the
    // URL as a C string, which is copied into the record at once so later checks compare a
    // std::string. Other messages get empty text.
    pf::LRESULT onMessage(unsigned msg, pf::WPARAM wparam, pf::LPARAM) override {
        messages.push_back(
            {msg, wparam, msg == pf::UM_LINK_CLICKED ? reinterpret_cast<const char*>(wparam) : ""});
        return 1;
    }
    // Key clicks and focus changes only act on an active window. The ASSERT inside this void
    // helper returns from the helper only, so callers go on even if activation times out.
    void showActive() {
        show();
        activateWindow();
        QApplication::setActiveWindow(this);
        ASSERT_TRUE(QTest::qWaitForWindowActive(this));
    }
    HtmlWindow* page;
    std::vector<Message> messages;
};

// Builds n numbered paragraphs, each filling about a line; 40 or 60 of them make a page far taller
// than the 300-pixel view. For n = 2 the result starts "<p>Paragraph 0 with" and later holds
// "<p>Paragraph 1 with".
std::string manyParagraphs(int n) {
    std::string html;
    for (int i = 0; i < n; ++i)
        html += "<p>Paragraph " + std::to_string(i) + " with a few words to fill its line.";
    return html;
}

} // namespace

TEST(HtmlWindow, LoadTextWrapsFragments) {
    Host host;
    // A fragment is wrapped into a whole document; the bold tags leave one text block whose text
    // joins to "plain text".
    ASSERT_TRUE(host.page->LoadText("plain <b>text</b>"));
    auto s = qvtest::sections(host.page->document().body());
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0]->text(), "plain text");
    EXPECT_GT(host.page->contentHeight(), 0);

    // A text that starts with BODY gets only the HTML wrapper, so its attributes count.
    ASSERT_TRUE(host.page->LoadText("<BODY bgcolor=red>x"));
    // The colour name red becomes paletteRgb(255, 0, 0), which shows the BODY attributes were read
    // and not replaced by a wrapper's BODY.
    EXPECT_EQ(host.page->document().backgroundColour, qv::paletteRgb(255, 0, 0));
    ASSERT_TRUE(host.page->LoadText("<html><title>T</title>y</html>"));
    EXPECT_EQ(host.page->title(), "T");
}

TEST(HtmlWindow, FailedLoadsLeaveAnEmptyPage) {
    Host host;
    // One link window exists before the failing load, so the check below can see that the failure
    // also removes it.
    ASSERT_TRUE(host.page->LoadText("<a href=x>old</a> page"));
    ASSERT_EQ(host.page->linkWindows().size(), 1u);
    qvtest::expectBox("Open Comment at End of HTML File", pf::IDOK,
                      pf::MB_OK | pf::MB_ICONEXCLAMATION);
    // The unclosed comment fails the whole load: the body, the link windows and the content height
    // are all reset rather than keeping the old page or a part of the new one.
    EXPECT_FALSE(host.page->LoadText("text <!-- never closed"));
    EXPECT_TRUE(host.page->document().body().empty());
    EXPECT_TRUE(host.page->linkWindows().empty());
    EXPECT_EQ(host.page->contentHeight(), 0);
    // A file that cannot be read fails in the same way and leaves the body empty.
    EXPECT_FALSE(host.page->LoadFile(qvtest::env().root + "missing.htm"));
    EXPECT_TRUE(host.page->document().body().empty());
}

TEST(HtmlWindow, LoadsFilesAndHelpTopics) {
    Host host;
    const std::string path = qvtest::env().root + "page.htm";
    qvtest::writeFile(path, "<title>File</title>from a file");
    ASSERT_TRUE(host.page->LoadFile(path));
    EXPECT_EQ(qvtest::sections(host.page->document().body())[0]->text(), "from a file");

    std::vector<std::string> asked;
    // The archive reader is a process-wide hook. This one records each archive and entry it is
    // asked for, and refuses unknown entries by returning false. It captures locals by reference,
    // so it is cleared right after use.
    HtmlWindow::setArchiveReader(
        [&](const std::string& archive, const std::string& entry, std::string& bytes) {
            asked.push_back(archive + "|" + entry);
            if (entry == "TITLE")
                bytes = "Help Title";
            else if (entry == "FILE_My Topic")
                bytes = manyParagraphs(40) + "<a name=sec2></a>Section two";
            else
                return false;
            return true;
        });
    // "My%20Topic.htm#Sec2" is decoded to a space, loses ".htm" and gains the "FILE_" prefix,
    // giving the entry "FILE_My Topic". The title entry is asked for first. The fragment names the
    // anchor that the page stores upper-cased as "SEC2".
    ASSERT_TRUE(host.page->LoadTopic("/x/Expert Help.dat", "My%20Topic.htm#Sec2"));
    HtmlWindow::setArchiveReader(nullptr);
    EXPECT_EQ(asked, (std::vector<std::string>{"/x/Expert Help.dat|TITLE",
                                               "/x/Expert Help.dat|FILE_My Topic"}));
    EXPECT_EQ(host.page->title(), "Help Title");
    // A help topic gets this background colour even though its bytes set none.
    EXPECT_EQ(host.page->document().backgroundColour, qv::paletteRgb(239, 239, 214));
    // The view scrolls to the anchor's top plus 4, capped at the scroll maximum. The 40 paragraphs
    // before the anchor make the result above zero.
    const int anchorTop = host.page->document().anchors.at("SEC2")->top();
    EXPECT_EQ(host.page->verticalScrollBar()->value(),
              std::min(anchorTop + 4, host.page->verticalScrollBar()->maximum()));
    EXPECT_GT(host.page->verticalScrollBar()->value(), 0);
    // "Other" becomes the entry "FILE_Other", which the reader refuses, so the load fails.
    EXPECT_FALSE(host.page->LoadTopic("/x/help.dat", "Other"));
}

// The program's reader opens a real archive of the program directory, whatever the letter
// case of its file name, or one given by its full path.
TEST(HtmlWindow, LoadsTopicsFromARealHelpArchive) {
    // A name of its own: the program directory holds the real archives too.
    const std::string path = qvtest::env().progDir + "Sample Help.DAT";
    {
        // The archive is built with a title and one topic, each call returning 1 on success. The
        // block ends the writer's life before the program's reader opens the file.
        CMemDataFile archive;
        ASSERT_EQ(1, archive.Create(path));
        const std::string title = "Program Help", topic = "<p>Welcome<a name=Two></a> two";
        ASSERT_EQ(1, archive.Put("TITLE", title.data(), std::uint32_t(title.size())));
        ASSERT_EQ(1, archive.Put("FILE_Start Here", topic.data(), std::uint32_t(topic.size())));
        ASSERT_EQ(1, archive.Save());
    }
    // Replaces any earlier hook with the program's own archive reader; the hook is cleared again
    // at the end of the test.
    qv::InstallHelpArchiveReader();
    Host host;
    // The archive name differs in letter case from the file written, yet it is found in the
    // program directory. The fragment "two" matches the anchor "Two", stored as "TWO".
    EXPECT_TRUE(host.page->LoadTopic("SAMPLE HELP.dat", "Start%20Here.htm#two"));
    EXPECT_EQ(host.page->title(), "Program Help");
    EXPECT_EQ(qvtest::sections(host.page->document().body()).back()->text(), "Welcome two");
    EXPECT_EQ(host.page->document().anchors.count("TWO"), 1u);
    // A full path works as well, and so does a topic given with no ".htm" and no fragment.
    EXPECT_TRUE(host.page->LoadTopic(path, "Start Here"));
    // A missing entry fails and clears the page, just as a failed LoadText does.
    EXPECT_FALSE(host.page->LoadTopic(path, "Missing"));
    EXPECT_TRUE(host.page->document().body().empty());
    EXPECT_FALSE(host.page->LoadTopic("No Such Help.DAT", "Start Here"));
    HtmlWindow::setArchiveReader(nullptr);
}

// Tab to a box below the visible part of a long page scrolls it into sight, and Shift+Tab
// back to the first box scrolls back up.
TEST(HtmlWindow, TheFocusedBoxIsScrolledIntoSight) {
    Host host;
    // The two boxes have 30 paragraphs between them, so the second starts below the 300-pixel view
    // until something scrolls to it.
    std::string text = "<INPUT TYPE=text NAME=first>";
    for (int i = 0; i < 30; ++i)
        text += "<P>A line of text that takes room on the page.</P>";
    text += "<INPUT TYPE=text NAME=last>";
    ASSERT_TRUE(host.page->LoadText(text));
    host.showActive();
    const std::vector<QWidget*> stops = host.page->tabStops();
    ASSERT_EQ(stops.size(), 2u);
    // The viewport's own rectangle starts at 0,0; a box counts as in sight only when its whole
    // geometry lies inside it.
    const QRect inside = host.page->viewport()->rect();
    ASSERT_FALSE(inside.contains(stops[1]->geometry()));
    // Focus is placed on the first box beforehand so that the Tab key starts from it.
    stops[0]->setFocus(Qt::TabFocusReason);
    QTest::keyClick(stops[0], Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), stops[1]);
    EXPECT_TRUE(inside.contains(stops[1]->geometry()));
    QTest::keyClick(stops[1], Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), stops[0]);
    EXPECT_TRUE(inside.contains(stops[0]->geometry()));

    // The focus given by the program (a refused value takes it back, say) brings the box into
    // sight as well.
    ASSERT_FALSE(inside.contains(stops[1]->geometry()));
    stops[1]->setFocus(Qt::OtherFocusReason);
    EXPECT_EQ(QApplication::focusWidget(), stops[1]);
    EXPECT_TRUE(inside.contains(stops[1]->geometry()));
}

// A window that does not place the focus itself (a plain widget, no message target): past
// the page's last link Tab goes on to the window's next control, and Shift+Tab comes back
// through the links to the control before the page.
TEST(HtmlWindow, TabLeavesThePageInTheWindowsOrder) {
    // A plain widget is not a message target, so the page cannot hand the focus move to its parent
    // and Qt's own tab chain decides where it goes.
    QWidget window;
    window.resize(400, 300);
    auto* before = new QPushButton(QStringLiteral("before"), &window);
    auto* page = new HtmlWindow(&window);
    page->setGeometry(0, 40, 400, 200);
    auto* after = new QPushButton(QStringLiteral("after"), &window);
    after->move(0, 260);
    ASSERT_TRUE(page->LoadText("a <a href=one.htm>one</a> b <a href=two.htm>two</a>"));
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    const auto& links = page->linkWindows();
    ASSERT_EQ(links.size(), 2u);

    before->setFocus(Qt::TabFocusReason);
    std::vector<QWidget*> walked;
    // Three Tabs from "before" give link one, link two, "after"; three Backtabs then retrace link
    // two, link one, "before".
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        walked.push_back(QApplication::focusWidget());
    }
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        walked.push_back(QApplication::focusWidget());
    }
    const std::vector<QWidget*> expected = {links[0], links[1], after, links[1], links[0], before};
    EXPECT_EQ(walked, expected);
}

TEST(HtmlWindow, TabMovesOverLinksAndEnterReportsThem) {
    Host host;
    ASSERT_TRUE(host.page->LoadText("a <a href=one.htm>one</a> b <a href=two.htm>two</a>"));
    host.showActive();
    const auto& links = host.page->linkWindows();
    ASSERT_EQ(links.size(), 2u);

    // From outside the page the focus goes to its first link.
    host.page->onMessage(pf::UM_MOVE_FIELD, 0, reinterpret_cast<pf::LPARAM>(&host));
    EXPECT_EQ(QApplication::focusWidget(), links[0]);
    EXPECT_EQ(host.page->document().focusedLink(), 1);
    QTest::keyClick(links[0], Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), links[1]);
    EXPECT_EQ(host.page->document().focusedLink(), 2);
    // Return on a focused link reports its href to the host through UM_LINK_CLICKED.
    QTest::keyClick(links[1], Qt::Key_Return);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].msg, pf::UM_LINK_CLICKED);
    EXPECT_EQ(host.messages[0].text, "two.htm");

    // Past the last link the focus leaves the page; backwards past the first as well.
    QTest::keyClick(links[1], Qt::Key_Tab);
    ASSERT_EQ(host.messages.size(), 2u);
    EXPECT_EQ(host.messages[1].msg, HtmlWindow::WM_NEXTDLGCTL);
    EXPECT_EQ(host.messages[1].wparam, 0u);
    QTest::keyClick(links[1], Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), links[0]);
    QTest::keyClick(links[0], Qt::Key_Backtab);
    ASSERT_EQ(host.messages.size(), 3u);
    EXPECT_EQ(host.messages[2].msg, HtmlWindow::WM_NEXTDLGCTL);
    EXPECT_EQ(host.messages[2].wparam, 1u);
    // Space activates a focused link just as Return does.
    QTest::keyClick(links[0], Qt::Key_Space);
    EXPECT_EQ(host.messages.back().text, "one.htm");
}

TEST(HtmlWindow, MouseClickOnALinkReportsIt) {
    Host host;
    ASSERT_TRUE(
        host.page->LoadText("<a href=first.htm>first</a> and <a href=second.htm>second</a>"));
    host.showActive();
    const auto* s = qvtest::sections(host.page->document().body())[0];
    pf::Rect r;
    // Link items are numbered from 1, so item 2 is "second". The click adds the page's 8 and 4
    // pixel drawing offset, plus 3 pixels to land inside the link's rectangle.
    ASSERT_TRUE(s->GetItemRect(2, r));
    const QPoint at(r.left + 8 + 3, r.top + 4 + 3);
    QTest::mouseClick(host.page->viewport(), Qt::LeftButton, {}, at);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "second.htm");
    // Press on one link and release on another: nothing.
    ASSERT_TRUE(s->GetItemRect(1, r));
    // The press is on the first link and the release on the second; no report follows, since a
    // click counts only when both are on the same link.
    QTest::mousePress(host.page->viewport(), Qt::LeftButton, {}, QPoint(r.left + 11, r.top + 7));
    QTest::mouseRelease(host.page->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(host.messages.size(), 1u);
}

// An ISMAP image sends the click's place inside it, also from a table cell; a plain image
// link sends its URL alone.
TEST(HtmlWindow, IsmapImagesReportWhereTheyWereClicked) {
    Host host;
    ASSERT_TRUE(host.page->LoadText(
        "<a href=top.cgi><img src=none.bmp width=40 height=30 ismap></a>"
        "<table><tr><td>cell <a href=cell.cgi><img src=none.bmp width=40 height=30 ismap></a>"
        "</table><a href=plain.htm><img src=none.bmp width=40 height=30></a>"));
    host.showActive();
    // Each image is clicked 5 pixels right of and 7 below its corner, after the 8 and 4 offset. An
    // ISMAP link adds "?5,7" to its URL, even inside a table cell; a plain image link sends the
    // URL alone.
    for (const CSection* section : qvtest::sections(host.page->document().body())) {
        for (const auto& o : section->objects())
            QTest::mouseClick(host.page->viewport(), Qt::LeftButton, {},
                              QPoint(o.x + 8 + 5, o.y + 4 + 7));
    }
    std::vector<std::string> urls;
    for (const Host::Message& m : host.messages)
        urls.push_back(m.text);
    EXPECT_EQ(urls, (std::vector<std::string>{"top.cgi?5,7", "cell.cgi?5,7", "plain.htm"}));
}

TEST(HtmlWindow, ScrollingStopsAtTheEnds) {
    Host host;
    ASSERT_TRUE(host.page->LoadText(manyParagraphs(60)));
    host.showActive();
    QScrollBar* v = host.page->verticalScrollBar();
    ASSERT_GT(v->maximum(), 0);
    // One arrow step scrolls a tenth of the viewport height.
    const int line = host.page->viewport()->height() / 10;
    QTest::keyClick(host.page, Qt::Key_Down);
    EXPECT_EQ(v->value(), line);
    // The 200 PageDowns are far more than the page needs; the value clamps at the maximum, which
    // is the content height less the viewport height. The PageUps clamp at 0 likewise.
    for (int i = 0; i < 200; ++i)
        QTest::keyClick(host.page, Qt::Key_PageDown);
    EXPECT_EQ(v->value(), v->maximum());
    EXPECT_EQ(v->maximum(), host.page->contentHeight() - host.page->viewport()->height());
    for (int i = 0; i < 200; ++i)
        QTest::keyClick(host.page, Qt::Key_PageUp);
    EXPECT_EQ(v->value(), 0);
}

TEST(HtmlWindow, ResizingRewrapsTheText) {
    Host host;
    host.show();
    ASSERT_TRUE(host.page->LoadText(manyParagraphs(3)));
    const auto* s = qvtest::sections(host.page->document().body())[0];
    // The line count at 400 pixels is kept. The same section object is read again after narrowing
    // to 120, so the resize re-wraps the existing blocks and the count grows.
    const std::size_t wide = s->lines().size();
    host.page->resize(120, 300);
    EXPECT_GT(s->lines().size(), wide);
}

// A page taller than the window is laid out for the width its scroll bar leaves, and a short
// page after it for the whole width again: no line runs under the bar, none wraps early.
TEST(HtmlWindow, PagesAreLaidOutForTheWidthTheScrollBarLeaves) {
    Host host;
    host.showActive();
    std::string wide = "<p>";
    for (int i = 0; i < 12; ++i)
        wide += "wrapping words ";
    // The page goes short, then tall, then short again. The last pass checks that the full width
    // comes back after a page that needed the scroll bar.
    for (const int paragraphs : {1, 60, 1}) {
        SCOPED_TRACE(paragraphs);
        ASSERT_TRUE(host.page->LoadText(wide + manyParagraphs(paragraphs)));
        QApplication::processEvents();
        // Only the 60-paragraph page is taller than the window.
        const bool scrolls = paragraphs > 1;
        EXPECT_EQ(host.page->verticalScrollBar()->maximum() > 0, scrolls);
        const int viewport = host.page->viewport()->width();
        // The viewport is narrower than the contents rectangle exactly when the vertical bar
        // shows. No line may be wider than the viewport, so no horizontal bar ever appears.
        EXPECT_EQ(viewport < host.page->contentsRect().width(), scrolls);
        EXPECT_LE(host.page->contentWidth(), viewport);
        EXPECT_EQ(host.page->horizontalScrollBar()->maximum(), 0);
        // The same page laid out afresh at this width wraps the same.
        const auto* first = qvtest::sections(host.page->document().body())[0];
        const std::size_t lines = first->lines().size();
        // Shrinking and then growing by one pixel forces a fresh layout at the same width; the
        // first block must wrap to the same number of lines.
        host.page->resize(host.page->width() - 1, host.page->height());
        host.page->resize(host.page->width() + 1, host.page->height());
        QApplication::processEvents();
        EXPECT_EQ(qvtest::sections(host.page->document().body())[0]->lines().size(), lines);
    }
}

TEST(HtmlWindow, PrintsPagesWithHeaderAndNumbers) {
    Host host;
    host.page->LoadText("<title>Report</title>" + manyParagraphs(80) + "<page>last");
    // Called with no device, the return value is taken as the page count that every later print
    // run must match.
    const int pages = host.page->PrintPage(nullptr, 9999, 10000, false);
    EXPECT_GE(pages, 3);

    pf::RecordingDc dc;
    pf::Dc::DeviceInfo letter;
    // A letter page of 8 by 10.5 inches at 96 pixels per inch comes to 768 by 1008.
    letter.width = 96 * 8;
    letter.height = 96 * 105 / 10;
    dc.setDeviceInfo(letter);
    int newPages = 0;
    // The new-page callback runs between pages, so it runs one time fewer than the page count.
    EXPECT_EQ(host.page->PrintPage(dc, 1, 10000, [&] { ++newPages; }), pages);
    EXPECT_EQ(newPages, pages - 1);
    std::vector<std::string> numbers, headers;
    for (const auto& t : dc.texts()) {
        // Page numbers are the Courier New texts that start with "Page ". Each is right-aligned to
        // 768 - 50 = 718 with y at 40, while the bold title sits at x 50 on every page.
        if (t.text.rfind("Page ", 0) == 0 && t.font.faceName == "Courier New") {
            numbers.push_back(t.text);
            EXPECT_EQ(t.rect.right, 96 * 8 - 50);
            EXPECT_EQ(t.y, 40);
        } else if (t.text == "Report") {
            headers.push_back(t.text);
            EXPECT_EQ(t.x, 50);
            EXPECT_EQ(t.font.weight, pf::FW_BOLD);
        }
    }
    ASSERT_EQ(int(numbers.size()), pages);
    EXPECT_EQ(numbers.back(), "Page " + std::to_string(pages));
    EXPECT_EQ(int(headers.size()), pages);
    // The forced break puts "last" alone on the final page.
    EXPECT_EQ(dc.texts().at(dc.texts().size() - 3).text, "last");

    // The PDF's pages are counted by "/Type /Page" entries, skipping the 12-character "/Type
    // /Pages" of the page tree.
    const std::string pdf = qvtest::artifactDir() + "html_print.pdf";
    {
        QPdfWriter writer(QString::fromStdString(pdf));
        writer.setPageSize(QPageSize(QPageSize::Letter));
        writer.setResolution(300);
        EXPECT_EQ(host.page->PrintPage(&writer, 1, 10000, true), pages);
    }
    const std::string bytes = qvtest::readFile(pdf);
    int pdfPages = 0;
    for (std::size_t pos = 0; (pos = bytes.find("/Type /Page", pos)) != std::string::npos; ++pos)
        pdfPages += bytes.compare(pos, 12, "/Type /Pages") != 0;
    EXPECT_EQ(pdfPages, pages);
}

// On paper the words of styled runs keep the spaces between them.
TEST(HtmlWindow, PrintedRunsKeepTheirSpaces) {
    Host host;
    const std::string words = "<b><i>bold-italic </i></b><i>italic-only </i>plain <u>under "
                              "lined</u> <font size=5>large words here</font> end";
    ASSERT_TRUE(host.page->LoadText(words));
    // With no header, the first extracted text of the page is the body itself.
    host.page->setHeaderKind(HtmlWindow::kNoHeader);
    const std::string pdf = qvtest::artifactDir() + "html_print_runs.pdf";
    {
        QPdfWriter writer(QString::fromStdString(pdf));
        writer.setPageSize(QPageSize(QPageSize::Letter));
        writer.setResolution(600);
        ASSERT_EQ(host.page->PrintPage(&writer, 1, 10000, true), 1);
    }
    const std::string txt = qvtest::env().root + "runs.txt";
    // pdftotext -raw must be on the path; a non-zero status from system fails the test before
    // reading the file.
    ASSERT_EQ(0, std::system(("pdftotext -raw '" + pdf + "' '" + txt + "'").c_str()));
    std::string text = qvtest::readFile(txt);
    // The text is cut from "bold" up to the first line end or form feed, so the whole styled
    // sentence must come out as one line.
    text = text.substr(text.find("bold"));
    text = text.substr(0, text.find_first_of("\n\f"));
    EXPECT_EQ(text, "bold-italic italic-only plain under lined large words here end");
}

TEST(HtmlWindow, FocusedLinkIsScrolledIntoView) {
    Host host;
    ASSERT_TRUE(host.page->LoadText("<a href=top.htm>top</a>" + manyParagraphs(60) +
                                    "<a href=end.htm>end</a>" + manyParagraphs(10)));
    host.showActive();
    const auto& links = host.page->linkWindows();
    ASSERT_EQ(links.size(), 2u);
    // Focusing the top link leaves the view at the top, since that link is already in sight.
    links[0]->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(host.page->verticalScrollBar()->value(), 0);
    QTest::keyClick(links[0], Qt::Key_Tab);
    pf::Rect r;
    ASSERT_TRUE(links[1]->block()->GetItemRect(2, r));
    const int v = host.page->verticalScrollBar()->value();
    EXPECT_GT(v, 0);
    // Just enough: the link's bottom plus the margin meets the window's bottom.
    EXPECT_EQ(r.bottom + 4 + 4 - v, host.page->viewport()->height());
}
