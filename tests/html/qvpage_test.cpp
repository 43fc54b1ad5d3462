// qvpage renders real page files through the page window; the pictures stay as artifacts.
#include "testenv.h"

#include <QImage>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

// The exit code, or -1 when the process did not exit normally, with both output streams.
struct ToolRun {
    int code;
    std::string out;
    std::string err;
};

// Starts the tool from the build's bin directory and waits up to 60 seconds for it before
// collecting its exit and output.
ToolRun qvpage(const QStringList& args) {
    QProcess p;
    p.start(QString::fromStdString(qvtest::binDir() + "qvpage"), args);
    p.waitForFinished(60000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            p.readAllStandardOutput().toStdString(), p.readAllStandardError().toStdString()};
}

} // namespace

// Each page renders at width 500 to a PNG and a PDF. Sampling every second pixel each way, more
// than 200 gray values under 128 mean text was drawn, and the PDF must begin with its signature.
TEST(Qvpage, RendersPagesToPngAndPdf) {
    for (const char* name : {"interview", "report", "help"}) {
        const std::string in = qvtest::fixture(std::string("html/") + name + ".htm");
        const std::string png = qvtest::artifactDir() + "qvpage_" + name + ".png";
        const std::string pdf = qvtest::artifactDir() + "qvpage_" + name + ".pdf";
        const ToolRun r = qvpage({"render", QString::fromStdString(in), QString::fromStdString(png),
                                  "--width", "500", "--pdf", QString::fromStdString(pdf)});
        ASSERT_EQ(r.code, 0) << name << r.err;
        QImage img(QString::fromStdString(png));
        ASSERT_FALSE(img.isNull()) << name;
        EXPECT_EQ(img.width(), 500) << name;
        EXPECT_GT(img.height(), 100) << name;
        int dark = 0;
        for (int y = 0; y < img.height(); y += 2) {
            for (int x = 0; x < img.width(); x += 2)
                dark += qGray(img.pixel(x, y)) < 128;
        }
        EXPECT_GT(dark, 200) << name; // text was drawn
        EXPECT_EQ(qvtest::readFile(pdf).substr(0, 5), "%PDF-") << name;
    }
    // Rendered without --width; its standard output names the PDF and must report two pages for
    // the report.
    const ToolRun report =
        qvpage({"render", QString::fromStdString(qvtest::fixture("html/report.htm")),
                QString::fromStdString(qvtest::env().root + "r.png"), "--pdf",
                QString::fromStdString(qvtest::env().root + "r.pdf")});
    EXPECT_NE(report.out.find("r.pdf: 2 page(s)"), std::string::npos) << report.out;
}

// Exit 1 for a page that fails to parse, with the parser's message on standard error, and for a
// missing input file; exit 2 for usage errors, such as no files or a width of 7.
TEST(Qvpage, ReportsBadInput) {
    const std::string bad = qvtest::env().root + "bad.htm";
    qvtest::writeFile(bad, "<p>text <!-- open to the end");
    ToolRun r = qvpage({"render", QString::fromStdString(bad),
                        QString::fromStdString(qvtest::env().root + "x.png")});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("Open Comment at End of HTML File"), std::string::npos) << r.err;
    r = qvpage({"render", QString::fromStdString(qvtest::env().root + "none.htm"),
                QString::fromStdString(qvtest::env().root + "x.png")});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(qvpage({"render"}).code, 2);
    EXPECT_EQ(qvpage({"render", "a", "b", "--width", "7"}).code, 2);
}

TEST(Qvpage, RendersBoundControlsAgainstAReturn) {
    const std::string ret = qvtest::env().root + "Page.ta2";
    // Builds the return step by step with qvreturn; new must run first, and add makes the W2 copy
    // before the set lines that name USDW2 fill it.
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"new", ret},
                                               {"set", ret, "USF1040.FNAME", "Ann"},
                                               {"set", ret, "USF1040.FS", "1"},
                                               {"add", ret, "USDW2"},
                                               {"set", ret, "USDW2.EMPLOYER", "Acme Tools"},
                                               {"set", ret, "USDW2.WAGES", "52,000"},
                                               {"set", ret, "USDW2.FEDWH", "6,100.50"}}) {
        const qvtest::ToolRun r = qvtest::runTool("qvreturn", args);
        ASSERT_EQ(r.status, 0) << args[0] << ": " << r.err;
    }
    const QString in = QString::fromStdString(qvtest::fixture("html/boundpage.htm"));
    // Counts every pixel darker than mid gray, not a sample as in the first test.
    auto darkness = [](const QImage& img) {
        int dark = 0;
        for (int y = 0; y < img.height(); ++y) {
            for (int x = 0; x < img.width(); ++x)
                dark += qGray(img.pixel(x, y)) < 128;
        }
        return dark;
    };
    const std::string png = qvtest::artifactDir() + "qvpage_bound.png";
    const std::string pdf = qvtest::artifactDir() + "qvpage_bound.pdf";
    // --copy names the W2 copy the page is rendered against.
    const ToolRun r = qvpage({"render", in, QString::fromStdString(png), "--width", "560", "--pdf",
                              QString::fromStdString(pdf), "--return", QString::fromStdString(ret),
                              "--copy", "USDW2,1"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(qvtest::readFile(pdf).substr(0, 5), "%PDF-");
    const QImage bound(QString::fromStdString(png));
    ASSERT_FALSE(bound.isNull());

    // The same page outside a return: no values, no copies, the ELSE branch.
    const std::string plainPng = qvtest::env().root + "plain.png";
    ASSERT_EQ(qvpage({"render", in, QString::fromStdString(plainPng), "--width", "560"}).code, 0);
    const QImage plain(QString::fromStdString(plainPng));
    ASSERT_FALSE(plain.isNull());
    EXPECT_NE(bound, plain);
    EXPECT_GT(darkness(bound), darkness(plain) + 200); // the values and copies were drawn

    // A copy the return lacks and a return that is not there are refused.
    EXPECT_EQ(qvpage({"render", in, QString::fromStdString(plainPng), "--return",
                      QString::fromStdString(ret), "--copy", "USDW2,5"})
                  .code,
              1);
    const ToolRun missing = qvpage({"render", in, QString::fromStdString(plainPng), "--return",
                                    QString::fromStdString(qvtest::env().root + "none.ta2")});
    EXPECT_EQ(missing.code, 1);
    EXPECT_NE(missing.err.find("no such file"), std::string::npos) << missing.err;
}

// A hostile page makes no unbounded picture: a word far wider than the page is cut at the
// width asked for, and a page taller than the bound is cut with a message.
TEST(Qvpage, OversizedPagesMakeBoundedPictures) {
    const struct {
        const char* what;
        std::string page;
        int height; // of the picture; 0 when only the width matters
        bool told;
    } cases[] = {
        {"wide word", "<p>" + std::string(300000, 'W') + "</p>", 0, false},
        {"tall page",
         [] {
             // Six thousand line breaks make a page taller than the 32000-pixel bound, so the
             // picture is cut to exactly that height.
             std::string page;
             for (int i = 0; i < 6000; ++i)
                 page += "line<br>";
             return page;
         }(),
         32000, true},
    };
    // Every case writes the same input and picture paths, so the cases must run one after another.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string in = qvtest::env().root + "big.htm";
        const std::string png = qvtest::env().root + "big.png";
        qvtest::writeFile(in, c.page);
        const ToolRun r = qvpage(
            {"render", QString::fromStdString(in), QString::fromStdString(png), "--width", "400"});
        ASSERT_EQ(r.code, 0) << r.err;
        QImage img(QString::fromStdString(png));
        EXPECT_EQ(img.width(), 400);
        if (c.height) {
            EXPECT_EQ(img.height(), c.height);
        }
        // Only the tall page may print the cut message; the wide word is clipped to 400 pixels
        // without one.
        EXPECT_EQ(r.err.find("pixels tall; the picture shows its first 32000") != std::string::npos,
                  c.told)
            << r.err;
    }
}
