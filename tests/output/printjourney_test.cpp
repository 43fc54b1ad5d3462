// Whole returns printed to PDF by `qvreturn print`, judged with tools we did not write. The
// reference return of a married couple (two W-2s, interest, a stock sale and a business):
// pdftotext finds every Form 1040 amount at its line, and each PDF417 symbol of the pages,
// rendered at 300 dpi and read by an independent decoder, carries exactly the values printed.
// A larger return with the state returns: every word of a value stays in its box, on the
// paper and clear of every other word, every schedule names the filer, every list is printed
// whole, and every symbol decodes to the values `qvreturn` reads.
#include "pdf417decode.h"
#include "printimagefile.h"
#include "printvalue.h"
#include "testenv.h"

#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

namespace {

using qvtest::ToolRun;

// Runs qvreturn with the arguments and returns its standard output. A non-zero status is a
// non-fatal failure naming the command, the third argument (the file's form or field reference)
// and standard error.
std::string ok(const std::vector<std::string>& args) {
    const ToolRun r = qvtest::runTool("qvreturn", args);
    EXPECT_EQ(0, r.status) << args[0] << " " << (args.size() > 2 ? args[2] : "") << ": " << r.err;
    return r.out;
}

// Runs an external tool, waits up to ten minutes (600000 ms) for it, and expects exit code 0.
// Standard error goes into the failure message and standard output is returned.
std::string run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    p.waitForFinished(600000);
    EXPECT_EQ(0, p.exitCode()) << program.toStdString() << ": "
                               << p.readAllStandardError().toStdString();
    return p.readAllStandardOutput().toStdString();
}

// One word as pdftotext -bbox reports it: its box in points, y growing downward, and its text.
struct Word {
    double xMin, yMin, xMax, yMax;
    std::string text;
};

// pdftotext -bbox: the words of each page in points from the top-left corner.
std::vector<std::vector<Word>> wordsOf(const std::string& pdf) {
    // pdftotext writes the bbox HTML to standard output because the output file name is "-".
    const QString html =
        QString::fromStdString(run("pdftotext", {"-bbox", QString::fromStdString(pdf), "-"}));
    std::vector<std::vector<Word>> pages;
    // A single pattern matches either a page start or a complete word element, so the matches come
    // in document order.
    static const QRegularExpression pageOrWord(
        "<page |<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" "
        "yMax=\"([0-9.]+)\">([^<]*)</word>");
    for (auto it = pageOrWord.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        // Each page start opens a new list; the words that follow are appended to the most recent
        // page.
        if (m.captured(0).startsWith("<page")) {
            pages.emplace_back();
            continue;
        }
        QString text = m.captured(5);
        // Undoes pdftotext's HTML escaping, so an "&" in a name such as "John & Mary Doe" compares
        // as it was printed.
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
    // Only lines indented by two spaces with exactly two decimals match; other lines of the show
    // output are skipped.
    static const QRegularExpression line("^  ([A-Za-z0-9]+) = (-?[0-9,]+)\\.([0-9]{2})$",
                                         QRegularExpression::MultilineOption);
    for (auto it = line.globalMatch(QString::fromStdString(shown)); it.hasNext();) {
        const auto m = it.next();
        QString dollars = m.captured(2);
        const bool negative = dollars.startsWith('-');
        dollars.remove(',').remove('-');
        // "83,500.00" → dollars "83500" → 8,350,000 cents; "-1,200.50" → 120,050, made negative
        // below.
        const std::int64_t cents = dollars.toLongLong() * 100 + m.captured(3).toLongLong();
        // Zero amounts are left out, so only amounts that should appear on the form are looked
        // for.
        if (cents != 0)
            out[m.captured(1).toStdString()] = negative ? -cents : cents;
    }
    return out;
}

// Frame units to points on a Letter page printed full-page: the 2400 x 3200 frame at
// (75, 50) fills the page's height (3300 / 3200 frame units per 1/300 inch).
constexpr double kPointsPerUnit = 792.0 / 3200.0;
constexpr double kOrgX = 39, kOrgY = 50;
// Example: a frame x of 339 becomes (339 − 39) × 0.2475 = 74.25 points from the page's left edge.
double pointsX(int x) {
    return (x - kOrgX) * kPointsPerUnit;
}
// Example: a frame y of 490 becomes (490 − 50) × 0.2475 = 108.9 points from the top.
double pointsY(int y) {
    return (y - kOrgY) * kPointsPerUnit;
}

// SetUp builds the reference return afresh for each test: a married couple filing with FS 1, two
// W-2 copies set by ordinal, one interest form, one stock sale and a Schedule C. Every qvreturn
// call must succeed.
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
    // stoi reads the leading number of the "N pages" report.
    const int pages = std::stoi(out);
    ASSERT_GE(pages, 6);

    const auto words = wordsOf(pdf);
    ASSERT_EQ(std::size_t(pages), words.size());
    qv::PrintImageFile images;
    ASSERT_TRUE(images.open(qvtest::buildProgDir() + "FEDPRINT.DAT"));
    // The 1040's grid places from the federal print image file; each has a page, row, column,
    // width and kind.
    const std::vector<qv::GridPlace> places = images.places("USF1040");
    const auto amounts = amountsOf1040(ok({"show", file, "USF1040"}));
    ASSERT_GE(amounts.size(), 10u);
    std::map<std::string, std::string> printedText; // what the 1040 shows, by field
    for (const auto& [name, cents] : amounts) {
        const qv::GridPlace* place = nullptr;
        // Takes the last place of kind 'E' for the field. Amounts with no such place are skipped
        // rather than failed.
        for (const qv::GridPlace& p : places)
            if (p.field == name && p.kind == 'E')
                place = &p;
        if (!place)
            continue; // an amount the page has no box for
        // The printed word may match either of the two texts formAmountText gives for the amount.
        const std::string whole = qv::formAmountText(cents, true, false);
        const std::string exact = qv::formAmountText(cents, false, false);
        // A row is 50 frame units and a column 30. The word must straddle the row's baseline, and
        // it must fit between the box's column edges, widened by 3 points on each side.
        const double baseline = pointsY(50 * place->row - 10);
        const double left = pointsX(30 * place->column - 13) - 3;
        const double right = pointsX(30 * (place->column + place->width) - 13) + 3;
        bool found = false;
        // Form 1040 is the first item of the return: its pages are the PDF's first pages.
        for (const Word& w : words[std::size_t(place->page - 1)]) {
            if ((w.text == whole || w.text == exact) && w.yMin < baseline &&
                w.yMax > baseline - 1 && w.xMin >= left && w.xMax <= right) {
                found = true;
                // Records the text actually printed, so the barcode can be compared with it.
                printedText[name] = w.text;
            }
        }
        EXPECT_TRUE(found) << name << " = " << exact << " not at row " << place->row << " column "
                           << place->column << " of page " << place->page;
    }
    // These lines must be among the amounts found printed, even though the loop above only fails
    // on amounts that have a box.
    for (const char* line : {"L7", "L8a", "L12", "L13", "L22", "L35", "L39", "L40"})
        EXPECT_TRUE(printedText.count(line)) << line << " is not printed";

    if (!qvtest::pdf417DecoderInstalled())
        GTEST_SKIP() << "python3-zxing-cpp is not installed: barcodes not decoded";
    const std::string prefix = qvtest::env().root + "page";
    // Renders every page at 300 dpi in gray; pdftoppm names the files prefix-N.pgm.
    run("pdftoppm",
        {"-r", "300", "-gray", QString::fromStdString(pdf), QString::fromStdString(prefix)});
    std::vector<std::string> symbols;
    int symbolPages = 0;
    for (int p = 1; p <= pages; ++p) {
        char name[32];
        // Page numbers are zero-padded to two digits once the document has ten pages or more,
        // matching pdftoppm's file names.
        std::snprintf(name, sizeof name, pages >= 10 ? "-%02d.pgm" : "-%d.pgm", p);
        const auto found = qvtest::decodePdf417({prefix + name});
        // Counts the pages that carry at least one symbol. Equality with the symbol count below
        // means no page carries two.
        symbolPages += !found.empty();
        symbols.insert(symbols.end(), found.begin(), found.end());
    }
    ASSERT_GE(symbols.size(), 4u);               // Form 1040 and Schedules B, C, D, SE at least
    EXPECT_EQ(int(symbols.size()), symbolPages); // one symbol per page that carries one
    bool saw1040 = false;
    for (const std::string& symbol : symbols) {
        std::vector<std::string> lines;
        // Splits on '\n', stopping once the position passes the end. A symbol without newlines
        // yields one line.
        for (std::size_t at = 0, end; at <= symbol.size(); at = end + 1) {
            end = symbol.find('\n', at);
            if (end == std::string::npos)
                end = symbol.size();
            lines.push_back(symbol.substr(at, end - at));
        }
        ASSERT_FALSE(lines.empty());
        // The first line of every symbol is a form name, a tab and the year.
        EXPECT_NE(std::string::npos, lines[0].find("\t2002")) << lines[0];
        if (lines[0] != "USF1040\t2002")
            continue;
        saw1040 = true;
        // Exactly the amounts printed on Form 1040, each once.
        std::map<std::string, std::string> coded;
        for (std::size_t i = 1; i < lines.size(); ++i) {
            const std::size_t tab = lines[i].find('\t');
            ASSERT_NE(std::string::npos, tab) << lines[i];
            // emplace fails on a repeated field name, so each field may be coded only once.
            EXPECT_TRUE(coded.emplace(lines[i].substr(0, tab), lines[i].substr(tab + 1)).second)
                << lines[i];
        }
        // Every amount found printed must be coded with the same text. A missing name reads as an
        // empty string and fails.
        for (const auto& [name, text] : printedText)
            EXPECT_EQ(text, coded[name]) << name;
        EXPECT_EQ("123-45-6789", coded["SSN"]);
    }
    EXPECT_TRUE(saw1040);

    // Two pages for people to look at.
    const std::string art = qvtest::artifactDir();
    std::filesystem::create_directories(art);
    // Renders only pages 1 and 2, at 100 dpi, as PNG artifacts.
    run("pdftoppm", {"-r", "100", "-png", "-f", "1", "-l", "2", QString::fromStdString(pdf),
                     QString::fromStdString(art + "print-journey")});
}

TEST_F(PrintJourney, OneFormPrintsAloneAndBadRequestsSayWhy) {
    const std::string pdf = qvtest::env().root + "w2.pdf";
    // "USDW2,2" selects the second W-2 copy (Beta Bakery), and only that copy may appear in the
    // PDF.
    EXPECT_EQ("1 pages\n", ok({"print", file, pdf, "--form", "USDW2,2"}));
    const std::string text = run("pdftotext", {QString::fromStdString(pdf), "-"});
    EXPECT_NE(std::string::npos, text.find("Beta Bakery")) << text;
    EXPECT_EQ(std::string::npos, text.find("Acme Tools")) << text;
    // Each bad request must exit with status 1 and name its reason on standard error.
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
    // A --form with no value exits with status 2, a different status from the bad requests above.
    EXPECT_EQ(2, qvtest::runTool("qvreturn", {"print", file, pdf, "--form"}).status);
}

// Tax 3,049 on 30,000 of wages: with 2,500 withheld 549 is owed and Form 1040-V, filled in,
// is the last page of the printed return; withheld in full, the return prints without it.
TEST(PrintVoucher, ThePaymentVoucherPrintsLastOnlyWhileTaxIsOwed) {
    const std::string file = qvtest::env().root + "Owed.ta2";
    ok({"new", file});
    ok({"add", file, "USDW2"});
    // A single set call takes several reference/value pairs.
    ok({"set", file, "USF1040.FNAME", "Pat", "USF1040.LNAME", "Sample", "USF1040.SSN",
        "123-45-6789", "USDW2.WAGES,1", "30,000", "USDW2.FEDWH,1", "2,500"});
    const struct {
        const char* withheld;
        bool voucher;
    } cases[] = {{"2,500", true}, {"3,049", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.withheld);
        // Both cases share the file; only the withholding changes between them.
        ok({"set", file, "USDW2.FEDWH,1", c.withheld});
        const std::string pdf = qvtest::env().root + "owed.pdf";
        const int pages = std::stoi(ok({"print", file, pdf}));
        // Extracts only the last page, with its layout kept, to check where the voucher sits. The
        // whole text decides whether it was printed at all.
        const std::string last =
            run("pdftotext", {"-f", QString::number(pages), "-l", QString::number(pages), "-layout",
                              QString::fromStdString(pdf), "-"});
        const std::string all = run("pdftotext", {QString::fromStdString(pdf), "-"});
        EXPECT_EQ(c.voucher, all.find("Payment Voucher") != std::string::npos) << all;
        if (c.voucher) {
            for (const char* shown : {"Form 1040-V", "123-45-6789", "549.00", "Pat Sample"})
                EXPECT_NE(std::string::npos, last.find(shown)) << shown << "\n" << last;
        }
    }
}

// ---- A larger return -------------------------------------------------------------------

void setAll(const std::string& file, const std::vector<std::string>& pairs) {
    // Sends every reference/value pair in a single qvreturn set call.
    std::vector<std::string> args{"set", file};
    args.insert(args.end(), pairs.begin(), pairs.end());
    ok(args);
}

void addCopies(const std::string& file, const char* form, int count) {
    for (int i = 0; i < count; ++i)
        ok({"add", file, form});
}

// Zero-pads numbers below 10 to two digits: 7 → "07", 12 → "12".
std::string two(int n) {
    return (n < 10 ? "0" : "") + std::to_string(n);
}

// What the larger return lists, to be found on its pages.
struct Lists {
    std::vector<std::string> payers, sales, dependents;
};

// Builds a return large enough to overflow the form rows. It has 50 W-2s, 12 interest forms, 3
// dividend forms, 30 sales, 6 dependents, Schedules A and C, and the IL and NH state returns. It
// returns the names that must appear somewhere in the print.
Lists makeLargeReturn(const std::string& file) {
    Lists lists;
    ok({"new", file});
    setAll(file, {"USF1040.FNAME",
                  "John",
                  "USF1040.LNAME",
                  "Doe",
                  "USF1040.SSN",
                  "123-45-6789",
                  "USF1040.SPFNAME",
                  "Mary",
                  "USF1040.SPLNAME",
                  "Doe",
                  "USF1040.SPSSN",
                  "987-65-4321",
                  "USF1040.FS",
                  "1",
                  "USW1040SUPP.ADDRESS",
                  "1234 Lincoln Avenue",
                  "USW1040SUPP.APT",
                  "12",
                  "USW1040SUPP.CITY",
                  "Springfield",
                  "USW1040SUPP.STATENAME",
                  "Illinois",
                  "USW1040SUPP.ZIP",
                  "62704",
                  "USW1040SUPP.OCCUPATION",
                  "Software engineer",
                  "USW1040SUPP.SPOCCUPATION",
                  "Physician",
                  "USW1040SUPP.PHONE",
                  "(217)555-0100"});
    std::vector<std::string> pairs;
    // Collects "REF,ordinal" and value pairs so all the copies are filled by one set call after
    // they are added.
    const auto add = [&](const std::string& ref, int ordinal, const std::string& value) {
        pairs.push_back(ref + "," + std::to_string(ordinal));
        pairs.push_back(value);
    };
    addCopies(file, "USDW2", 50);
    for (int i = 1; i <= 50; ++i) {
        add("USDW2.EMPLOYER", i, "Employer " + two(i));
        // W-2 number i earns 1000 + 37i and has 100 + 3i withheld; for example, copy 10 has
        // 1370.00 and 130.00.
        add("USDW2.WAGES", i, std::to_string(1000 + 37 * i) + ".00");
        add("USDW2.FEDWH", i, std::to_string(100 + 3 * i) + ".00");
    }
    addCopies(file, "USD1099INT", 12);
    addCopies(file, "USD1099DIV", 3);
    for (int i = 1; i <= 12; ++i) {
        lists.payers.push_back("Savings Bank " + two(i));
        add("USD1099INT.PAYER", i, lists.payers.back());
        add("USD1099INT.INTEREST", i, std::to_string(40 + 11 * i) + ".00");
    }
    for (int i = 1; i <= 3; ++i) {
        lists.payers.push_back("Index Fund " + two(i));
        add("USD1099DIV.PAYER", i, lists.payers.back());
        add("USD1099DIV.ORDDIV", i, std::to_string(300 + 7 * i) + ".00");
    }
    addCopies(file, "USDCAPGAIN", 30);
    for (int i = 1; i <= 30; ++i) {
        lists.sales.push_back("Lot " + two(i) + " Acme");
        add("USDCAPGAIN.PROPERTY", i, lists.sales.back());
        // Every third lot is bought in 2002, the year of its sale, and the rest in 1998, so the
        // sales have two different holding periods. Acquisition days run from 10 to 19 and sale
        // days from 20 to 27.
        add("USDCAPGAIN.ACQUIRED", i,
            i % 3 == 0 ? "01/05/2002" : "03/1" + std::to_string(i % 10) + "/1998");
        add("USDCAPGAIN.SOLD", i, "11/2" + std::to_string(i % 8) + "/2002");
        add("USDCAPGAIN.SALES", i, std::to_string(2000 + 113 * i));
        add("USDCAPGAIN.BASIS", i, std::to_string(1500 + 151 * i));
    }
    addCopies(file, "USDDEP", 6);
    const char* names[] = {"Ann", "Ben", "Cleo", "Dan", "Eve", "Finn"};
    for (int i = 1; i <= 6; ++i) {
        lists.dependents.push_back(names[i - 1]);
        add("USDDEP.FNAME", i, names[i - 1]);
        add("USDDEP.LNAME", i, "Doe");
        // The dependents' numbers end in 71 to 76.
        add("USDDEP.SSN", i, "321-54-98" + two(70 + i));
        add("USDDEP.RELATION", i, i % 2 ? "Daughter" : "Son");
        add("USDDEP.DOB", i, "05/0" + std::to_string(i) + "/199" + std::to_string(i));
        add("USDDEP.MONTHS", i, "12");
    }
    setAll(file, pairs);
    ok({"add", file, "USSchA"});
    ok({"add", file, "USSchC"});
    setAll(file, {"USSchA.L1", "9,800", "USSchA.L5", "2,450", "USSchA.L6", "3,875", "USSchA.L10",
                  "11,240", "USSchA.L15", "2,600", "USSchA.L16", "450", "USSchC.BUSNAME",
                  "Doe Design", "USSchC.L1", "40,000", "USSchC.L28", "12,000"});
    // Switches on the IL and NH state returns, whose pages are identified through ILPRINT.DAT and
    // NHPRINT.DAT.
    ok({"state", file, "IL", "on"});
    ok({"state", file, "NH", "on"});
    return lists;
}

// Which official page a printed page is, from the words it starts with; "" for statements
// and barcode pages.
struct PageKind {
    const char* phrase;
    const char* form;
    int page;
    const char* images;
};
// The phrases are matched in this order, so the first phrase found among a page's first words
// decides its kind.
constexpr PageKind kPageKinds[] = {
    {"U.S. Individual Income Tax Return", "USF1040", 1, "FEDPRINT.DAT"},
    {"Page 2 Form 1040 (2002)", "USF1040", 2, "FEDPRINT.DAT"},
    {"Itemized Deductions", "USSchA", 1, "FEDPRINT.DAT"},
    {"Interest and Ordinary Dividends", "USSchB", 1, "FEDPRINT.DAT"},
    {"Profit or Loss From Business", "USSchC", 1, "FEDPRINT.DAT"},
    {"Capital Gains and Losses", "USSchD", 1, "FEDPRINT.DAT"},
    {"Part IV Tax", "USSchD", 2, "FEDPRINT.DAT"},
    {"Self-Employment Tax", "USSchSE", 1, "FEDPRINT.DAT"},
    {"Illinois Individual Income Tax Return", "IL1040", 1, "ILPRINT.DAT"},
    {"Interest and Dividends Tax Return", "NHDP10", 1, "NHPRINT.DAT"},
};

// Joins at most count words with single spaces.
std::string textOf(const std::vector<Word>& words, std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < words.size() && i < count; ++i)
        text += (i ? " " : "") + words[i].text;
    return text;
}

const PageKind* kindOf(const std::vector<Word>& words) {
    // Only the first 14 words are searched, so a phrase that appears further down a page does not
    // classify it.
    const std::string head = textOf(words, 14);
    for (const PageKind& k : kPageKinds) {
        if (head.find(k.phrase) != std::string::npos)
            return &k;
    }
    return nullptr;
}

struct Box {
    double left, top, right, bottom;
};

Box pointsOf(const qv::FrameBox& b) {
    return {pointsX(b.left), pointsY(b.top), pointsX(b.right), pointsY(b.bottom)};
}

// pdftotext's box of a word spans its font's whole ascent and descent, taller than any of
// its glyphs; letters, digits and the comma's tail lie in the part between.
Word ink(const Word& w) {
    // Example: a word box 10 points tall from y 100 to 110 becomes 101.8 to 109.3.
    const double h = w.yMax - w.yMin;
    Word out = w;
    out.yMin += 0.18 * h;
    out.yMax -= 0.07 * h;
    return out;
}

bool centreIn(const Word& w, const Box& b) {
    // Strict comparisons: a centre lying exactly on an edge is outside the box.
    const double x = (w.xMin + w.xMax) / 2, y = (w.yMin + w.yMax) / 2;
    return x > b.left && x < b.right && y > b.top && y < b.bottom;
}

bool overlap(const Word& a, const Word& b) {
    constexpr double kSlack = 0.5; // points: touching glyph boxes are not overlapping words
    // Both the horizontal and the vertical intersection must exceed half a point.
    return std::min(a.xMax, b.xMax) - std::max(a.xMin, b.xMin) > kSlack &&
           std::min(a.yMax, b.yMax) - std::max(a.yMin, b.yMin) > kSlack;
}

// The boxes values print in on an official page: entries, choices and the filer's places.
std::vector<Box> valueBoxes(const PageKind& kind) {
    // Keeps one opened image file per name for the whole run, so each file is opened at most once.
    static std::map<std::string, qv::PrintImageFile> files;
    qv::PrintImageFile& images = files[kind.images];
    if (!images.isOpen()) {
        EXPECT_TRUE(images.open(qvtest::buildProgDir() + kind.images)) << kind.images;
    }
    std::vector<Box> boxes;
    for (const qv::GridPlace& p : images.places(kind.form)) {
        // Keeps the places on this kind's page whose kind letter is one of E, H, N or S.
        if (p.page == kind.page && std::string("EHNS").find(p.kind) != std::string::npos)
            boxes.push_back(pointsOf(p.box));
    }
    return boxes;
}

// Every word on the paper; every word of a value inside its box and clear of every other
// word on the page.
void checkPageWords(int number, const std::vector<Word>& words) {
    SCOPED_TRACE("page " + std::to_string(number));
    for (const Word& w : words) {
        // 612 × 792 points is a US Letter page.
        EXPECT_TRUE(w.xMin >= 0 && w.yMin >= 0 && w.xMax <= 612 && w.yMax <= 792) << w.text;
    }
    const PageKind* kind = kindOf(words);
    // Pages of no known kind have no boxes, so only the paper bounds are checked for them.
    const std::vector<Box> boxes = kind ? valueBoxes(*kind) : std::vector<Box>{};
    constexpr double kEdge = 1.0; // points of stroke and rounding
    std::vector<Word> inks;
    for (const Word& w : words)
        inks.push_back(ink(w));
    // The word's ink box picks its box: the first box holding its centre. Words whose centre lies
    // in no box are not checked further.
    for (std::size_t i = 0; i < words.size(); ++i) {
        const Word& w = inks[i];
        const auto box =
            std::find_if(boxes.begin(), boxes.end(), [&](const Box& b) { return centreIn(w, b); });
        if (box == boxes.end())
            continue;
        EXPECT_TRUE(w.xMin >= box->left - kEdge && w.xMax <= box->right + kEdge &&
                    w.yMin >= box->top - kEdge && w.yMax <= box->bottom + kEdge)
            << "'" << w.text << "' at " << w.xMin << "," << w.yMin << "-" << w.xMax << "," << w.yMax
            << " leaves its box " << box->left << "," << box->top << "-" << box->right << ","
            << box->bottom;
        // A value word is compared against the ink box of every other word on the page, whether or
        // not that word is a value.
        for (std::size_t j = 0; j < words.size(); ++j) {
            if (j != i) {
                EXPECT_FALSE(overlap(w, inks[j]))
                    << "'" << w.text << "' over '" << words[j].text << "'";
            }
        }
    }
}

// "  NAME = value" lines of `qvreturn show FILE FORM`, by name.
std::map<std::string, std::string> shownValues(const std::string& file, const std::string& form) {
    std::map<std::string, std::string> out;
    // Takes everything after " = " to the end of the line as the value, unlike amountsOf1040. A
    // repeated name keeps its last value.
    static const QRegularExpression line("^  (\\S+) = (.*)$", QRegularExpression::MultilineOption);
    for (auto it = line.globalMatch(QString::fromStdString(ok({"show", file, form})));
         it.hasNext();) {
        const auto m = it.next();
        out[m.captured(1).toStdString()] = m.captured(2).toStdString();
    }
    return out;
}

std::vector<std::string> linesOf(const std::string& symbol) {
    std::vector<std::string> lines;
    // Same splitting as in the first test: on '\n', up to and including the end of the text.
    for (std::size_t at = 0, end; at <= symbol.size(); at = end + 1) {
        end = symbol.find('\n', at);
        if (end == std::string::npos)
            end = symbol.size();
        lines.push_back(symbol.substr(at, end - at));
    }
    return lines;
}

// Every symbol of the pages decodes; a form's symbols are numbered 1 to n without a gap; every
// value they carry is the value `qvreturn show` reads.
void checkBarcodes(const std::string& file, const std::string& pdf, int pages) {
    const std::string prefix = qvtest::env().root + "large";
    run("pdftoppm",
        {"-r", "300", "-gray", QString::fromStdString(pdf), QString::fromStdString(prefix)});
    std::vector<std::string> pgm;
    for (int p = 1; p <= pages; ++p) {
        char name[32];
        // Padded like the file names pdftoppm writes, as in the first test.
        std::snprintf(name, sizeof name, pages >= 10 ? "-%02d.pgm" : "-%d.pgm", p);
        pgm.push_back(prefix + name);
    }
    std::map<std::string, std::set<std::string>> parts; // form -> "k/n" seen
    std::map<std::string, std::map<std::string, std::string>> shown;
    for (const std::string& symbol : qvtest::decodePdf417(pgm)) {
        const std::vector<std::string> lines = linesOf(symbol);
        // Header fields: the form name, the year, and optionally "k/n". A header without a part
        // counts as "1/1".
        const QStringList head = QString::fromStdString(lines[0]).split('\t');
        ASSERT_GE(head.size(), 2) << lines[0];
        EXPECT_EQ("2002", head[1].toStdString());
        const std::string form = head[0].toStdString();
        // A part seen twice fails, so no symbol is repeated within a form.
        EXPECT_TRUE(parts[form].insert(head.size() > 2 ? head[2].toStdString() : "1/1").second)
            << lines[0];
        // Runs qvreturn show at most once per form, under the form name as the symbol's header
        // spells it.
        if (!shown.count(form))
            shown[form] = shownValues(file, form);
        for (std::size_t i = 1; i < lines.size(); ++i) {
            const std::size_t tab = lines[i].find('\t');
            ASSERT_NE(std::string::npos, tab) << lines[i];
            const std::string name = lines[i].substr(0, tab);
            EXPECT_EQ(shown[form][name], lines[i].substr(tab + 1)) << form << " " << name;
        }
    }
    // Every one of these forms must carry at least one symbol.
    for (const char* form :
         {"USF1040", "USSCHA", "USSCHB", "USSCHC", "USSCHD", "USSCHSE", "IL1040", "NHDP10"}) {
        SCOPED_TRACE(form);
        const std::set<std::string>& seen = parts[form];
        ASSERT_FALSE(seen.empty());
        // n is read from the first part in the set, and all of 1/n to n/n must be present. For
        // example, {"1/3", "2/3", "3/3"} passes, while {"1/3", "3/3"} fails on 2/3.
        const std::string n = seen.begin()->substr(seen.begin()->find('/') + 1);
        for (int k = 1; k <= std::stoi(n); ++k)
            EXPECT_TRUE(seen.count(std::to_string(k) + "/" + n)) << k << "/" << n;
    }
}

TEST(LargeReturnPrint, EveryValueWholeInItsBoxEveryListWholeEveryBarcodeRead) {
    const std::string file = qvtest::env().root + "Large.ta2";
    const Lists lists = makeLargeReturn(file);
    const std::string pdf = qvtest::env().root + "Large.pdf";
    // stoi reads the leading number of the "N pages" report.
    const int pages = std::stoi(ok({"print", file, pdf}));
    const auto words = wordsOf(pdf);
    ASSERT_EQ(std::size_t(pages), words.size());
    std::string all;
    for (int p = 0; p < pages; ++p) {
        checkPageWords(p + 1, words[std::size_t(p)]);
        // All the words of the page, joined; the list and statement checks search the text of
        // every page together.
        const std::string text = textOf(words[std::size_t(p)], words[std::size_t(p)].size());
        all += text + "\n";
        const PageKind* kind = kindOf(words[std::size_t(p)]);
        // Every schedule and state form names the filer; Form 1040 has boxes of its own.
        if (kind && std::string(kind->form) != "USF1040" && kind->page == 1) {
            EXPECT_NE(std::string::npos, text.find("John & Mary Doe")) << kind->form;
            EXPECT_NE(std::string::npos, text.find("123-45-6789")) << kind->form;
        }
    }
    for (const auto* list : {&lists.payers, &lists.sales, &lists.dependents}) {
        for (const std::string& entry : *list)
            EXPECT_NE(std::string::npos, all.find(entry)) << entry;
    }
    // The dependents, the interest payers and both parts of the sales run over their rows.
    for (const char* statement :
         {"See Statement 1", "See Statement 2", "Statement 1: ", "Statement 2: "})
        EXPECT_NE(std::string::npos, all.find(statement)) << statement;
    // Screen-only lines are not printed.
    for (const char* screen : {"Schedule D is required", "Schedule B is required"})
        EXPECT_EQ(std::string::npos, all.find(screen)) << screen;

    const std::string art = qvtest::artifactDir();
    std::filesystem::create_directories(art);
    // Renders every page at 60 dpi as PNG artifacts, before the barcode check, which may be
    // skipped.
    run("pdftoppm", {"-r", "60", "-png", QString::fromStdString(pdf),
                     QString::fromStdString(art + "print-large")});
    if (!qvtest::pdf417DecoderInstalled())
        GTEST_SKIP() << "python3-zxing-cpp is not installed: barcodes not decoded";
    checkBarcodes(file, pdf, pages);
}

} // namespace
