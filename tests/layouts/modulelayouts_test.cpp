// The layouts the build packs into the module data files: one for every form kind, bound only
// to fields the form manager knows, reachable by Tab, on the page, and readable back as
// source.
#include "layoutcompiler.h"
#include "layoutdump.h"
#include "moduletest.h"

#include "storage/datafile.h"
#include "views/formlayout.h"

#include <QImage>

#include <map>
#include <set>
#include <sstream>

namespace {

using ModuleLayouts = TaxModuleTest;

struct Module {
    const char* dat;
    const char* calc;
};
const Module kModules[] = {
    {"FEDERAL.DAT", "FEDCALC.so"}, {"IL.DAT", "ILCALC.so"}, {"NH.DAT", "NHCALC.so"}};

std::string upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return s;
}

std::string entryBytes(CDataFile& file, const std::string& name) {
    std::string bytes(file.GetLength(name), '\0');
    if (!bytes.empty()) {
        EXPECT_EQ(1, file.Get(name, bytes.data())) << name;
    }
    return bytes;
}

// Runs the qvdat tool's list command on each module's data file and reads the listing into a
// name-to-length map. It then requires every form the module's form manager reports to have an
// entry longer than 26 bytes.
TEST_F(ModuleLayouts, ListingShowsALayoutForEveryFormKind) {
    for (const Module& m : kModules) {
        SCOPED_TRACE(m.dat);
        const qvtest::ToolRun r =
            qvtest::runTool("qvdat", {"list", qvtest::buildProgDir() + m.dat});
        ASSERT_EQ(0, r.status) << r.err;
        std::map<std::string, long> listed; // name -> length
        std::istringstream in(r.out);
        // Each listing line is read as a name up to a tab, then a length up to the newline. For
        // example "USF1040\t1234" gives listed["USF1040"] = 1234. std::stol throws if the length
        // text is not a number.
        for (std::string name, length; std::getline(in, name, '\t') && std::getline(in, length);)
            listed[name] = std::stol(length);
        CFormManager* fm = formManager(m.calc);
        ASSERT_NE(fm, nullptr);
        ASSERT_GT(fm->GetFormCount(), 0);
        for (int form = 1; form <= fm->GetFormCount(); ++form) {
            // Form names are upper-cased before the lookup because the listing keys are compared
            // exactly. A form missing from the listing reads as 0 through operator[], so it fails
            // the same way as a header-only entry.
            const std::string name =
                upper(text<64>([&](char* b, int n) { fm->GetFormName(b, n, form); }));
            EXPECT_GT(listed[name], 26) << name << " has no layout (or only a header)";
        }
    }
}

// Parses every form's packed layout in the three modules. The header must be the first record and
// appear only once. Each record must lie inside the page, each bound record must name a field the
// form manager finds, and control numbers must run without gaps or repeats. Across all layouts,
// every record kind must be used at least once.
TEST_F(ModuleLayouts, LayoutsBindKnownFieldsReachEveryBoxByTabAndStayOnThePage) {
    std::set<int> kindsUsed;
    for (const Module& m : kModules) {
        SCOPED_TRACE(m.dat);
        CDataFile file;
        ASSERT_EQ(1, file.Open(qvtest::buildProgDir() + m.dat));
        CFormManager* fm = formManager(m.calc);
        ASSERT_NE(fm, nullptr);
        for (int form = 1; form <= fm->GetFormCount(); ++form) {
            // Unlike the listing test, the name is used as the form manager gives it, since the
            // data file entry is looked up by it directly.
            const std::string name = text<64>([&](char* b, int n) { fm->GetFormName(b, n, form); });
            SCOPED_TRACE(name);
            const std::string bytes = entryBytes(file, name);
            const qv::LayoutParse parse = qv::ParseLayout(bytes);
            // A parse that stops early reports the offset where it stopped. Asserting here keeps
            // the later checks from running on a truncated record list.
            ASSERT_TRUE(parse.complete) << "stops at " << parse.stoppedAt;
            ASSERT_FALSE(parse.records.empty());
            const qv::LayoutRecord& header = parse.records.front();
            ASSERT_EQ(qv::LK_HEADER, header.kind);

            std::multiset<int> controls;
            for (const qv::LayoutRecord& r : parse.records) {
                kindsUsed.insert(r.kind);
                // The header is recognised by address rather than by kind, so a second record of
                // kind LK_HEADER is reported instead of being skipped.
                if (&r != &header) {
                    EXPECT_NE(qv::LK_HEADER, r.kind) << "a second header at " << r.offset;
                }
                // On the page: inside its width and above its bottom.
                qv::LayoutBounds b;
                // A line record carries two endpoints instead of a box. It is turned into a box
                // from its first endpoint plus the differences to the second, then normalised like
                // the other kinds.
                if (r.kind == qv::LK_LINE)
                    b = qv::Normalize({r.y1, r.x1, r.y2 - r.y1, r.x2 - r.x1});
                else if (r.kind != qv::LK_HEADER)
                    b = qv::Normalize(r.box);
                // Vertical coordinates run downward into negative numbers, so the page's bottom is
                // the negative pageHeight. For the two-page 1040, whose height is -2 *
                // kLayoutPageHeight, any bottom below that value fails.
                EXPECT_TRUE(b.left >= 0 && b.right <= header.pageWidth && b.top <= 0 &&
                            b.bottom >= header.pageHeight)
                    << "record at " << r.offset << " leaves the page";
                if (!r.isBound())
                    continue;
                controls.insert(r.controlNumber);
                // Choice records are looked up at element 0, and the other bound kinds at their
                // own element index. FindField returns 0 for a name it does not know.
                const int element = r.kind == qv::LK_CHOICE ? 0 : r.elementIndex;
                const int number = fm->FindField(form, r.fieldName.c_str(), element);
                EXPECT_NE(0, number) << r.fieldName << "(" << element << ") is unknown";
                if (r.kind == qv::LK_CHOICE) {
                    // A choice reaches fieldOffset fields past the one it names. That last field
                    // must still be within the form's field count.
                    EXPECT_LE(number + r.fieldOffset, fm->GetFieldCount(form)) << r.fieldName;
                }
            }
            // Tab walks control numbers 1, 2, 3 ... and stops at a gap: every box needs its
            // own number with none left out.
            int expected = 1;
            // The multiset iterates in ascending order and keeps duplicates. For example,
            // {1,2,2,3} fails at the third value (expected 3, got 2), and {1,3} fails at the
            // second (expected 2, got 3).
            for (int c : controls)
                EXPECT_EQ(expected++, c) << "control numbers must run 1..n once each";
        }
    }
    // kindsUsed is a set, so each count is 0 or 1. Here 1 means some layout in some module used
    // that kind.
    for (int kind : {qv::LK_HEADER, qv::LK_TEXT, qv::LK_ENTRY, qv::LK_LINE, qv::LK_OPTION,
                     qv::LK_CHECK, qv::LK_CHOICE, qv::LK_SHAPE, qv::LK_HOTSPOT})
        EXPECT_EQ(1u, kindsUsed.count(kind)) << "no layout uses record kind " << kind;
}

// Collects, per upper-cased field name, the record kinds bound to it in the USF1040 layout. It
// then checks that entry, choice and check boxes exist for the fields the module keeps.
TEST_F(ModuleLayouts, Form1040HasABoxForEveryLineTheModuleKeeps) {
    CDataFile file;
    ASSERT_EQ(1, file.Open(qvtest::buildProgDir() + "FEDERAL.DAT"));
    const qv::LayoutParse parse = qv::ParseLayout(entryBytes(file, "USF1040"));
    std::map<std::string, std::set<int>> bound; // field -> record kinds bound to it
    for (const qv::LayoutRecord& r : parse.records)
        if (r.isBound())
            bound[upper(r.fieldName)].insert(r.kind);
    // at(0) throws if the parse produced no records. The negative doubled height is how the header
    // encodes two stacked pages.
    ASSERT_EQ(-2 * qvdat::kLayoutPageHeight, parse.records.at(0).pageHeight) << "two pages";

    fed = formManager("FEDCALC.so");
    ASSERT_NE(fed, nullptr);
    const int form = fed->FindForm("USF1040");
    for (int number = 1; number <= fed->GetFieldCount(form); ++number) {
        const std::string name =
            text<64>([&](char* b, int n) { fed->GetFieldName(b, n, form, number); });
        // Only field names of the form L followed by a digit, such as L7, are required to have an
        // entry box.
        if (name.size() > 1 && name[0] == 'L' && name[1] >= '0' && name[1] <= '9') {
            EXPECT_EQ(1u, bound[upper(name)].count(qv::LK_ENTRY)) << name << " has no box";
        }
    }
    // bound[name] inserts an empty set for an unbound name, so a missing field shows up as a count
    // of 0 rather than an error.
    for (const char* name : {"FNAME", "LNAME", "SSN", "SPFNAME", "SPLNAME", "SPSSN"})
        EXPECT_EQ(1u, bound[name].count(qv::LK_ENTRY)) << name;
    EXPECT_EQ(1u, bound["FS"].count(qv::LK_CHOICE));
    for (const char* name : {"TP65", "TPBLIND", "SP65", "SPBLIND"})
        EXPECT_EQ(1u, bound[name].count(qv::LK_CHECK)) << name;
}

// Pictures of both pages of Form 1040 for people to look at, from the packed data file.
TEST_F(ModuleLayouts, Form1040PagesRenderFromTheDataFile) {
    for (const char* page : {"1", "2"}) {
        const std::string png = qvtest::artifactDir() + "layout-USF1040-page" + page + ".png";
        const qvtest::ToolRun r =
            qvtest::runTool("qvdat", {"render-layout", qvtest::buildProgDir() + "FEDERAL.DAT",
                                      "USF1040", png, "--page", page, "--dpi", "144"});
        ASSERT_EQ(0, r.status) << r.err;
        const QImage image(QString::fromStdString(png));
        // The size check pins down page selection and dpi. If either option were ignored, the
        // image size would differ.
        EXPECT_EQ(QSize(970, 1160), image.size()) << "one 9300 x 11200 page and its margin";
    }
}

// Round-trips each packed layout: parse it, format the records as source, compile that source, and
// encode the result. The encoded bytes must equal the packed bytes exactly.
TEST_F(ModuleLayouts, EveryPackedLayoutDumpsToSourceThatCompilesToTheSameBytes) {
    for (const Module& m : kModules) {
        SCOPED_TRACE(m.dat);
        CDataFile file;
        ASSERT_EQ(1, file.Open(qvtest::buildProgDir() + m.dat));
        CFormManager* fm = formManager(m.calc);
        ASSERT_NE(fm, nullptr);
        for (int form = 1; form <= fm->GetFormCount(); ++form) {
            const std::string name = text<64>([&](char* b, int n) { fm->GetFormName(b, n, form); });
            SCOPED_TRACE(name);
            const std::string bytes = entryBytes(file, name);
            const std::string source = qvdat::FormatLayout(qv::ParseLayout(bytes).records);
            qvdat::LayoutCompiler compiler;
            // The streamed message, and so errors().front(), is evaluated only when compileText
            // returns false.
            ASSERT_TRUE(compiler.compileText(source, name)) << compiler.errors().front() << "\n"
                                                            << source;
            EXPECT_EQ(bytes, qv::EncodeLayout(compiler.records()));
        }
    }
}

} // namespace
