// The whole reference return of a married couple (two W-2s, interest, a stock sale and a
// business) printed to PDF by `qvreturn print`, judged with tools we did not write: pdftotext
// finds every Form 1040 amount at its line, and each PDF417 symbol of the pages, rendered at
// 300 dpi and read by an independent decoder, carries exactly the values printed.
#include "pdf417decode.h"
#include "printimagefile.h"
#include "printvalue.h"
#include "testenv.h"

#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

namespace {

using qvtest::ToolRun;

std::string ok(const std::vector<std::string>& args) {
    const ToolRun r = qvtest::runTool("qvreturn", args);
    EXPECT_EQ(0, r.status) << args[0] << " " << (args.size() > 2 ? args[2] : "") << ": " << r.err;
    return r.out;
}

std::string run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    p.waitForFinished(600000);
    EXPECT_EQ(0, p.exitCode()) << program.toStdString() << ": "
                               << p.readAllStandardError().toStdString();
    return p.readAllStandardOutput().toStdString();
}

struct Word {
    double xMin, yMin, xMax, yMax;
    std::string text;
};

// pdftotext -bbox: the words of each page in points from the top-left corner.
std::vector<std::vector<Word>> wordsOf(const std::string& pdf) {
    const QString html =
        QString::fromStdString(run("pdftotext", {"-bbox", QString::fromStdString(pdf), "-"}));
    std::vector<std::vector<Word>> pages;
    static const QRegularExpression pageOrWord(
        "<page |<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" "
        "yMax=\"([0-9.]+)\">([^<]*)</word>");
    for (auto it = pageOrWord.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(0).startsWith("<page")) {
            pages.emplace_back();
            continue;
        }
        QString text = m.captured(5);
        text.replace("&amp;", "&").replace("&lt;", "<").replace("&gt;", ">");
        pages.back().push_back({m.captured(1).toDouble(), m.captured(2).toDouble(),
                                m.captured(3).toDouble(), m.captured(4).toDouble(),
                                text.toStdString()});
    }
    return pages;
}

// "  L7 = 83,500.00" lines of `qvreturn show FILE USF1040`: the amounts by field name.
std::map<std::string, std::int64_t> amountsOf1040(const std::string& shown) {
    std::map<std::string, std::int64_t> out;
    static const QRegularExpression line("^  ([A-Za-z0-9]+) = (-?[0-9,]+)\\.([0-9]{2})$",
                                         QRegularExpression::MultilineOption);
    for (auto it = line.globalMatch(QString::fromStdString(shown)); it.hasNext();) {
        const auto m = it.next();
        QString dollars = m.captured(2);
        const bool negative = dollars.startsWith('-');
        dollars.remove(',').remove('-');
        const std::int64_t cents = dollars.toLongLong() * 100 + m.captured(3).toLongLong();
        if (cents != 0)
            out[m.captured(1).toStdString()] = negative ? -cents : cents;
    }
    return out;
}

// Frame units to points on a Letter page printed full-page: the 2400 x 3200 frame at
// (75, 50) fills the page's height (3300 / 3200 frame units per 1/300 inch).
constexpr double kPointsPerUnit = 792.0 / 3200.0;
constexpr double kOrgX = 39, kOrgY = 50;
double pointsX(int x) {
    return (x - kOrgX) * kPointsPerUnit;
}
double pointsY(int y) {
    return (y - kOrgY) * kPointsPerUnit;
}

class PrintJourney : public ::testing::Test {
protected:
    void SetUp() override {
        file = qvtest::env().root + "Doe.ta2";
        ok({"new", file});
        for (const auto& [ref, value] :
             std::vector<std::pair<std::string, std::string>>{{"USF1040.FNAME", "John"},
                                                              {"USF1040.LNAME", "Doe"},
                                                              {"USF1040.SSN", "123-45-6789"},
                                                              {"USF1040.SPFNAME", "Mary"},
                                                              {"USF1040.SPLNAME", "Doe"},
                                                              {"USF1040.SPSSN", "987-65-4321"},
                                                              {"USF1040.FS", "1"}})
            ok({"set", file, ref, value});
        ok({"add", file, "USDW2"});
        ok({"add", file, "USDW2"});
        for (const auto& [ref, value] :
             std::vector<std::pair<std::string, std::string>>{{"USDW2.EMPLOYER,1", "Acme Tools"},
                                                              {"USDW2.WAGES,1", "52,000"},
                                                              {"USDW2.FEDWH,1", "6,100"},
                                                              {"USDW2.EMPLOYER,2", "Beta Bakery"},
                                                              {"USDW2.WAGES,2", "31,500"},
                                                              {"USDW2.FEDWH,2", "2,900"}})
            ok({"set", file, ref, value});
        ok({"add", file, "USD1099INT"});
        ok({"set", file, "USD1099INT.PAYER", "First Bank"});
        ok({"set", file, "USD1099INT.INTEREST", "1,250"});
        ok({"add", file, "USDCAPGAIN"});
        for (const auto& [ref, value] : std::vector<std::pair<std::string, std::string>>{
                 {"USDCAPGAIN.PROPERTY", "100 sh Acme"},
                 {"USDCAPGAIN.ACQUIRED", "01/05/1999"},
                 {"USDCAPGAIN.SOLD", "06/01/2002"},
                 {"USDCAPGAIN.SALES", "10,000"},
                 {"USDCAPGAIN.BASIS", "4,000"}})
            ok({"set", file, ref, value});
        ok({"add", file, "USSchC"});
        ok({"set", file, "USSchC.BUSNAME", "Doe Design"});
        ok({"set", file, "USSchC.L1", "40,000"});
        ok({"set", file, "USSchC.L28", "12,000"});
    }
    std::string file;
};

TEST_F(PrintJourney, EveryAmountSitsAtItsLineAndEveryBarcodeCarriesThePrintedValues) {
    const std::string pdf = qvtest::env().root + "Doe.pdf";
    const std::string out = ok({"print", file, pdf});
    ASSERT_NE(std::string::npos, out.find(" pages")) << out;
    const int pages = std::stoi(out);
    ASSERT_GE(pages, 6);

    const auto words = wordsOf(pdf);
    ASSERT_EQ(std::size_t(pages), words.size());
    qv::PrintImageFile images;
    ASSERT_TRUE(images.open(qvtest::buildProgDir() + "FEDPRINT.DAT"));
    const std::vector<qv::GridPlace> places = images.places("USF1040");
    const auto amounts = amountsOf1040(ok({"show", file, "USF1040"}));
    ASSERT_GE(amounts.size(), 10u);
    std::map<std::string, std::string> printedText; // what the 1040 shows, by field
    for (const auto& [name, cents] : amounts) {
        const qv::GridPlace* place = nullptr;
        for (const qv::GridPlace& p : places)
            if (p.field == name && p.kind == 'E')
                place = &p;
        if (!place)
            continue; // an amount the page has no box for
        const std::string whole = qv::formAmountText(cents, true, false);
        const std::string exact = qv::formAmountText(cents, false, false);
        const double baseline = pointsY(50 * place->row - 10);
        const double left = pointsX(30 * place->column - 13) - 3;
        const double right = pointsX(30 * (place->column + place->width) - 13) + 3;
        bool found = false;
        // Form 1040 is the first item of the return: its pages are the PDF's first pages.
        for (const Word& w : words[std::size_t(place->page - 1)]) {
            if ((w.text == whole || w.text == exact) && w.yMin < baseline &&
                w.yMax > baseline - 1 && w.xMin >= left && w.xMax <= right) {
                found = true;
                printedText[name] = w.text;
            }
        }
        EXPECT_TRUE(found) << name << " = " << exact << " not at row " << place->row << " column "
                           << place->column << " of page " << place->page;
    }
    for (const char* line : {"L7", "L8a", "L12", "L13", "L22", "L35", "L39", "L40"})
        EXPECT_TRUE(printedText.count(line)) << line << " is not printed";

    if (!qvtest::pdf417DecoderInstalled())
        GTEST_SKIP() << "python3-zxing-cpp is not installed: barcodes not decoded";
    const std::string prefix = qvtest::env().root + "page";
    run("pdftoppm",
        {"-r", "300", "-gray", QString::fromStdString(pdf), QString::fromStdString(prefix)});
    std::vector<std::string> symbols;
    int symbolPages = 0;
    for (int p = 1; p <= pages; ++p) {
        char name[32];
        std::snprintf(name, sizeof name, pages >= 10 ? "-%02d.pgm" : "-%d.pgm", p);
        const auto found = qvtest::decodePdf417({prefix + name});
        symbolPages += !found.empty();
        symbols.insert(symbols.end(), found.begin(), found.end());
    }
    ASSERT_GE(symbols.size(), 4u);               // Form 1040 and Schedules B, C, D, SE at least
    EXPECT_EQ(int(symbols.size()), symbolPages); // one symbol per page that carries one
    bool saw1040 = false;
    for (const std::string& symbol : symbols) {
        std::vector<std::string> lines;
        for (std::size_t at = 0, end; at <= symbol.size(); at = end + 1) {
            end = symbol.find('\n', at);
            if (end == std::string::npos)
                end = symbol.size();
            lines.push_back(symbol.substr(at, end - at));
        }
        ASSERT_FALSE(lines.empty());
        EXPECT_NE(std::string::npos, lines[0].find("\t2002")) << lines[0];
        if (lines[0] != "USF1040\t2002")
            continue;
        saw1040 = true;
        // Exactly the amounts printed on Form 1040, each once.
        std::map<std::string, std::string> coded;
        for (std::size_t i = 1; i < lines.size(); ++i) {
            const std::size_t tab = lines[i].find('\t');
            ASSERT_NE(std::string::npos, tab) << lines[i];
            EXPECT_TRUE(coded.emplace(lines[i].substr(0, tab), lines[i].substr(tab + 1)).second)
                << lines[i];
        }
        for (const auto& [name, text] : printedText)
            EXPECT_EQ(text, coded[name]) << name;
        EXPECT_EQ("123-45-6789", coded["SSN"]);
    }
    EXPECT_TRUE(saw1040);

    // Two pages for people to look at.
    const std::string art = qvtest::artifactDir();
    std::filesystem::create_directories(art);
    run("pdftoppm", {"-r", "100", "-png", "-f", "1", "-l", "2", QString::fromStdString(pdf),
                     QString::fromStdString(art + "print-journey")});
}

TEST_F(PrintJourney, OneFormPrintsAloneAndBadRequestsSayWhy) {
    const std::string pdf = qvtest::env().root + "w2.pdf";
    EXPECT_EQ("1 pages\n", ok({"print", file, pdf, "--form", "USDW2,2"}));
    const std::string text = run("pdftotext", {QString::fromStdString(pdf), "-"});
    EXPECT_NE(std::string::npos, text.find("Beta Bakery")) << text;
    EXPECT_EQ(std::string::npos, text.find("Acme Tools")) << text;
    const struct {
        std::vector<std::string> args;
        const char* reason;
    } cases[] = {
        {{"print", file, pdf, "--form", "USNOSUCH"}, "no form USNOSUCH"},
        {{"print", file, pdf, "--form", "USDW2,3"}, "no copy 3 of USDW2"},
        {{"print", file, pdf, "--form", "USDW2,x"}, "bad copy ordinal"},
        {{"print", file, "/nonexistent/dir/out.pdf"}, "cannot print to /nonexistent/dir/out.pdf"},
    };
    for (const auto& c : cases) {
        const ToolRun r = qvtest::runTool("qvreturn", c.args);
        EXPECT_EQ(1, r.status) << c.reason;
        EXPECT_NE(std::string::npos, r.err.find(c.reason)) << r.err;
    }
    EXPECT_EQ(2, qvtest::runTool("qvreturn", {"print", file, pdf, "--form"}).status);
}

} // namespace
