/*
 * Exercises the line-item details of a money field, end to end, on an empty federal return.
 * runDialog queues a callback that fills in the CDetailedInfoDlg, then opens it through
 * LineItemDetails::Open. Open stores the compacted rows and the note as a DL_ and a DN_ entry
 * named after module, form, copy and field, and sets the field to the rows' total. Other tests
 * build the dialog directly on the return file to check the grid's own rules. The last test checks
 * that deleting a form copy also removes the entries of the copies related to it.
 */
#include "../modules/moduletestsupport.h"

#include "core/money.h"
#include "fields/detailsstorehost.h"
#include "fields/fielddetails.h"
#include "fields/fieldedit.h"
#include "fields/messageballoon.h"
#include "modules/taxmodule.h"
#include "platform/dialogs.h"
#include "platform/messagebox.h"
#include "testenv.h"
#include "views/detailedinfodlg.h"
#include "views/detailedwnd.h"
#include "views/lineitemdetails.h"

#include <quorva/field.h>
#include <quorva/formcopy.h>
#include <quorva/formmanager.h>

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>

#include <functional>
#include <sstream>

namespace {

using qv::CDetailedInfoDlg;
using qv::CDetailedWnd;
using qv::DetailItem;

// A hand-made hex file: hex bytes, "text" for its characters, XX*N for N bytes XX, # comments.
std::string readHexFixture(const std::string& path) {
    // Each line loses everything from '#' onward before its words are read, so a comment may
    // follow the bytes on the same line.
    std::istringstream in(qvtest::readFile(path));
    std::string out, line;
    while (std::getline(in, line)) {
        std::istringstream words(line.substr(0, line.find('#')));
        std::string word;
        while (words >> word) {
            // A quoted word is copied without its first and last character; since words split at
            // whitespace, quoted text cannot hold a space.
            if (word.front() == '"') {
                out += word.substr(1, word.size() - 2);
                continue;
            }
            const std::size_t star = word.find('*');
            // The byte is read in hex from the first two characters and repeated by the count
            // after '*', or written once without one: "FF*3" gives three bytes of 0xFF.
            const char byte = char(std::stoi(word.substr(0, 2), nullptr, 16));
            out.append(star == std::string::npos ? 1 : std::stoul(word.substr(star + 1)), byte);
        }
    }
    return out;
}

class Details : public ModuleListTest {
protected:
    void SetUp() override {
        load({});
        // InitEmptyReturn reports success as 1, and the fresh return must exist before the federal
        // form manager is looked up.
        ASSERT_EQ(1, modules.InitEmptyReturn());
        fm = modules.federal()->formManager();
    }
    CFormCopy* copy(const char* form, int ordinal = 1) {
        return fm->GetFormCopy(fm->FindForm(form), ordinal);
    }
    CField* field(const char* form, const char* name, int ordinal = 1) {
        const int kind = fm->FindForm(form);
        return copy(form, ordinal)->GetField(fm->FindField(kind, name, 0));
    }
    qv::FieldRef refOf(CField* f) {
        CFormCopy* c = f->GetCopy();
        // The reference carries the copy's form index, copy number and field number, each narrowed
        // to 16 bits.
        return {1, std::uint16_t(c->GetFormIndex()), std::uint16_t(c->GetCopyNumber()),
                std::uint16_t(f->GetFieldNumber())};
    }
    // Types `text` into grid cell (row, column) as the user would.
    static void typeCell(CDetailedWnd& grid, int row, int column, const char* text) {
        ASSERT_TRUE(grid.selectCell(row, column));
        // Selecting all first makes the typed text replace what the cell held instead of adding to
        // it.
        grid.editor()->selectAll();
        QTest::keyClicks(grid.editor(), QString::fromLatin1(text));
    }
    // Runs the details dialog of `f` through LineItemDetails with `drive` filling it in.
    bool runDialog(CField* f, std::function<void(CDetailedInfoDlg&)> drive) {
        // The callback must be queued before Open so that it is waiting when the dialog is shown;
        // it casts the shown QDialog to the details dialog.
        pf::queueDialogCallback([drive](QDialog& d) { drive(static_cast<CDetailedInfoDlg&>(d)); });
        qv::LineItemDetails::Context context;
        context.returnFile = &returnFile;
        context.markModified = [this] { ++modified; };
        return qv::LineItemDetails::Open(*f, refOf(f), context);
    }

    CFormManager* fm = nullptr;
    int modified = 0;
};

TEST_F(Details, GridRowsAreSavedCompactedAndByteExact) {
    CField* l10 = field("USF1040", "L10");
    ASSERT_TRUE(runDialog(l10, [](CDetailedInfoDlg& d) {
        // Tab steps from the date cell to the description and then to the amount, so one row gets
        // all three values.
        typeCell(*d.grid(), 1, CDetailedWnd::Date, "01/15/2002");
        QTest::keyClick(d.grid()->editor(), Qt::Key_Tab);
        QTest::keyClicks(d.grid()->editor(), "Rent");
        QTest::keyClick(d.grid()->editor(), Qt::Key_Tab);
        QTest::keyClicks(d.grid()->editor(), "10.00");
        // Rows 1, 5 and 9 are filled and the rows between them are left empty; saving compacts
        // them into three items, and 10.00 + 20.50 - 5.00 gives the 2550 cents checked below.
        typeCell(*d.grid(), 5, CDetailedWnd::Description, "Repair");
        // Return moves from the description to the amount cell of the same row, as the 20.50
        // counted in the total shows.
        QTest::keyClick(d.grid()->editor(), Qt::Key_Return);
        QTest::keyClicks(d.grid()->editor(), "20.50");
        typeCell(*d.grid(), 9, CDetailedWnd::Amount, "-5.00");
        d.comment()->setPlainText(QStringLiteral("Paid in cash"));
        EXPECT_TRUE(d.ok());
    }));
    EXPECT_EQ(2550, l10->GetMoney());
    EXPECT_TRUE(l10->GetCopy()->TestFlag(CF_USERMODIFIED));
    EXPECT_GT(modified, 0);

    // The saved return holds the two entries exactly as the hand-made files give them.
    ASSERT_EQ(1, modules.SaveReturnData());
    const std::string path = qvtest::env().root + "Details.ta2";
    ASSERT_EQ(1, returnFile.Save(path));
    CMemDataFile reopened;
    ASSERT_EQ(1, reopened.Open(path));
    const auto entry = [&reopened](const std::string& name) {
        std::string bytes(reopened.GetLength(name), '\0');
        EXPECT_EQ(1, reopened.Get(name, bytes.data())) << name;
        return bytes;
    };
    EXPECT_EQ(readHexFixture(qvtest::fixture("details/usf1040_l10.dl.hex")),
              entry("DL_FEDERAL_USF1040_001_L10_000"));
    EXPECT_EQ(qvtest::readFile(qvtest::fixture("details/usf1040_l10.dn.txt")),
              entry("DN_FEDERAL_USF1040_001_L10_000"));

    // Reopened, the dialog shows the same items and the total; the store serves the bytes.
    const qv::FieldDetails again = qv::ReadFieldDetails(reopened, l10);
    ASSERT_EQ(3u, again.items.size());
    // 730864 is 01/15/2002: 1/1/2002 is day 730850, plus 14.
    EXPECT_EQ((DetailItem{730864, "Rent", 1000}), again.items[0]);
    EXPECT_EQ("Paid in cash", again.note);
    CDetailedInfoDlg dialog(reopened, *l10, refOf(l10));
    EXPECT_EQ("Repair", dialog.grid()->rows()[1].description);
    EXPECT_EQ(QStringLiteral("25.50"), dialog.totalLabel()->text());
    // The stored list is one more than the size of three items.
    EXPECT_EQ(1 + 3 * DETAILS_ITEM_SIZE, store->GetDetailsListSize(l10));
}

TEST_F(Details, WhichItemsAreKept) {
    struct Case {
        const char* name;
        int column;
        const char* text;
        std::size_t kept;
    } cases[] = {
        {"description only", CDetailedWnd::Description, "Receipt", 1},
        {"date only", CDetailedWnd::Date, "03/01/2002", 1},
        {"zero amount only", CDetailedWnd::Amount, "0.00", 0},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh dialog on L11 with an empty reference, so rows from an earlier
        // case cannot count.
        CDetailedInfoDlg dialog(returnFile, *field("USF1040", "L11"), {});
        typeCell(*dialog.grid(), 3, c.column, c.text);
        ASSERT_TRUE(dialog.grid()->storeCell()) << c.name;
        // A row holding only a description or only a date is kept, but a row whose only value is a
        // zero amount is dropped.
        EXPECT_EQ(c.kept, dialog.grid()->compacted().size()) << c.name;
    }
}

TEST_F(Details, AmountBoundsAndDateErrorsKeepTheCell) {
    struct Case {
        int column;
        const char* text;
        bool accepted;
        const char* message;
    } cases[] = {
        {CDetailedWnd::Amount, "999999999.99", true, ""},
        {CDetailedWnd::Amount, "-999999999.99", true, ""},
        {CDetailedWnd::Amount, "1000000000.00", false,
         "Please enter a dollar amount between $-999,999,999.99 and $999,999,999.99"},
        {CDetailedWnd::Date, "02/30/2002", false, "A day must be between 1 and 31."},
        {CDetailedWnd::Date, "13", false, "A month must be between 1 and 12."},
    };
    for (const Case& c : cases) {
        CDetailedInfoDlg dialog(returnFile, *field("USF1040", "L11"), {});
        dialog.show();
        typeCell(*dialog.grid(), 0, c.column, c.text);
        EXPECT_EQ(c.accepted, dialog.grid()->moveNext()) << c.text;
        EXPECT_EQ(c.message, dialog.grid()->balloon()->Text()) << c.text;
        // Accepted, the editor moves on (an amount to the next row); refused, it stays.
        const int at = dialog.grid()->currentRow() * 3 + dialog.grid()->currentColumn();
        EXPECT_EQ(c.accepted ? c.column + 1 : c.column, at) << c.text;
        // OK does not close while the cell is refused.
        if (!c.accepted) {
            EXPECT_FALSE(dialog.ok()) << c.text;
        }
    }
    CDetailedInfoDlg dialog(returnFile, *field("USF1040", "L11"), {});
    typeCell(*dialog.grid(), 0, CDetailedWnd::Amount, "999,999,999.99");
    ASSERT_TRUE(dialog.grid()->storeCell());
    // The grid takes commas and amounts up to 999,999,999.99, beyond the 99,999,999.99 a line such
    // as L21 takes; the total is kept in cents, 99,999,999,999.
    EXPECT_EQ(99'999'999'999, dialog.grid()->total());
}

// Each amount fits, their total does not fit the line: OK says so and saves nothing, so that no
// list stands behind a value the line refuses; amounts that fit are then saved as usual.
TEST_F(Details, ATotalBeyondTheLinesRangeIsRefusedAndNothingSaved) {
    CField* l21 = field("USF1040", "L21");
    ASSERT_TRUE(runDialog(l21, [](CDetailedInfoDlg& d) {
        // Each amount fits a grid cell, but 60,000,000.00 + 50,000,000.00 = 110,000,000.00 is more
        // than L21 takes.
        typeCell(*d.grid(), 0, CDetailedWnd::Amount, "60000000.00");
        typeCell(*d.grid(), 1, CDetailedWnd::Amount, "50000000.00");
        qvtest::expectBox("The total of these details, $110,000,000.00, does not fit this line, "
                          "which takes amounts from $-99,999,999.99 to $99,999,999.99.\n\n"
                          "Please change the amounts; nothing has been saved yet.",
                          pf::IDOK, pf::MB_OK | pf::MB_ICONEXCLAMATION);
        EXPECT_FALSE(d.ok());
        EXPECT_TRUE(d.isVisible());
        // Lowering the second row to 30,000,000.00 brings the total to 90,000,000.00, or
        // 9,000,000,000 cents, which fits.
        typeCell(*d.grid(), 1, CDetailedWnd::Amount, "30000000.00");
        EXPECT_TRUE(d.ok());
    }));
    EXPECT_EQ(9'000'000'000, l21->GetMoney());
    // Only the refusal box was shown; the second OK saved without asking.
    EXPECT_EQ(1u, qvtest::shownBoxes().size());
}

TEST_F(Details, ClearThenOkRemovesBothEntriesAndStoresZero) {
    CField* l10 = field("USF1040", "L10");
    // The list holds one item of 42.00 with a note, and the field is set to match, so the dialog
    // opens with a row to clear.
    ASSERT_TRUE(qv::WriteFieldDetails(returnFile, l10, {{{0, "Old", 4200}}, "note"}));
    l10->SetMoney(4200);
    ASSERT_TRUE(runDialog(l10, [](CDetailedInfoDlg& d) {
        EXPECT_EQ(QStringLiteral("42.00"), d.totalLabel()->text());
        d.clear();
        EXPECT_EQ(QStringLiteral("0.00"), d.totalLabel()->text());
        EXPECT_TRUE(d.ok());
    }));
    // After Clear and OK the list entry is left with length 0, the note entry is removed, and the
    // field gets 0.
    EXPECT_EQ(0u, returnFile.GetLength("DL_FEDERAL_USF1040_001_L10_000"));
    EXPECT_FALSE(returnFile.Exists("DN_FEDERAL_USF1040_001_L10_000"));
    EXPECT_EQ(0, l10->GetMoney());
}

TEST_F(Details, CalculatedFieldWarnsOnceThenOverrides) {
    CField* l7 = field("USF1040", "L7");
    ASSERT_TRUE(l7->TestFlag(FF_CALCULATED));
    ASSERT_FALSE(l7->TestFlag(FF_ENTERABLE));
    int warnings = 0;
    // The override warning is answered by a second queued callback, registered inside the first so
    // that it is waiting when OK opens the warning.
    ASSERT_TRUE(runDialog(l7, [&warnings](CDetailedInfoDlg& d) {
        typeCell(*d.grid(), 0, CDetailedWnd::Amount, "123.45");
        pf::queueDialogCallback([&warnings](QDialog& w) {
            EXPECT_EQ(QStringLiteral("Override Warning"), w.windowTitle());
            ++warnings;
            w.accept();
        });
        // On a calculated, non-enterable field the first OK stops for the warning; once it is
        // accepted, the second OK saves without asking again, so warnings stays at 1.
        EXPECT_FALSE(d.ok()); // the warning; the dialog stays
        EXPECT_TRUE(d.isVisible());
        EXPECT_TRUE(d.ok());
    }));
    EXPECT_EQ(1, warnings);
    EXPECT_TRUE(l7->TestFlag(FF_OVERRIDDEN));
    EXPECT_EQ(12345, l7->GetMoney());
}

TEST_F(Details, ProtectedFieldIsRefused) {
    CField* locked = nullptr;
    const int kind = fm->FindForm("USF1040A");
    // Field numbers run from 1 to GetFieldCount; the loop stops at the first protected money field
    // of USF1040A.
    for (int n = 1; n <= fm->GetFieldCount(kind) && !locked; ++n) {
        CField* f = copy("USF1040A")->GetField(n);
        if (f && f->TestFlag(FF_PROTECTED) && f->GetType() == FT_MONEY)
            locked = f;
    }
    ASSERT_NE(nullptr, locked);
    qvtest::expectBox(qv::LineItemDetails::kProtected, pf::IDOK);
    qv::LineItemDetails::Context context;
    context.returnFile = &returnFile;
    // Open refuses the protected field after its message box, and no dialog callback is queued for
    // it.
    EXPECT_FALSE(qv::LineItemDetails::Open(*locked, {}, context));
}

TEST_F(Details, ClosingFromTheTitleBarAsksWhenChanged) {
    struct Case {
        int answer;
        bool saved;
        bool open;
    } cases[] = {{pf::IDYES, true, false}, {pf::IDNO, false, false}, {pf::IDCANCEL, false, true}};
    // Yes saves and closes, No closes without saving, and Cancel keeps the dialog open with
    // nothing saved.
    for (const Case& c : cases) {
        // Removing the entry first lets each case start with nothing saved, so Exists shows only
        // what that case did.
        returnFile.Remove("DL_FEDERAL_USF1040_001_L11_000");
        CDetailedInfoDlg dialog(returnFile, *field("USF1040", "L11"), {});
        dialog.show();
        typeCell(*dialog.grid(), 0, CDetailedWnd::Description, "Gift");
        // Storing the typed cell is what makes the dialog count as changed, so closing it asks the
        // question.
        dialog.grid()->storeCell();
        qvtest::expectBox(CDetailedInfoDlg::kModifiedQuestion, c.answer);
        dialog.close();
        EXPECT_EQ(c.saved, returnFile.Exists("DL_FEDERAL_USF1040_001_L11_000") != 0) << c.answer;
        EXPECT_EQ(c.open, dialog.isVisible()) << c.answer;
    }
}

TEST_F(Details, DeletingACopyRemovesItsEntriesAndThoseOfItsRelatedCopies) {
    const int w2 = fm->FindForm("USDW2");
    CFormCopy* first = fm->AddFormCopy(w2, 1, 0);
    CFormCopy* second = fm->AddFormCopy(w2, 1, 0);
    CFormCopy* child = fm->AddFormCopy(fm->FindForm("USDW2C"), 1, 0);
    // The child is linked to the first copy, which makes it the one related copy that
    // CountRelatedCopies reports.
    child->SetParentCopy(first, 1);
    const auto wages = [&](CFormCopy* c) { return c->GetField(fm->FindField(w2, "WAGES", 0)); };
    ASSERT_TRUE(qv::WriteFieldDetails(returnFile, wages(first), {{{0, "a", 1}}, "n"}));
    ASSERT_TRUE(qv::WriteFieldDetails(returnFile, wages(second), {{{0, "b", 2}}, ""}));
    CField* childField = child->GetField(1);
    ASSERT_TRUE(qv::WriteFieldDetails(returnFile, childField, {{{0, "c", 3}}, ""}));
    const std::string childEntry = CDetailsStoreHost::detailsListName(childField);
    const std::string secondEntry = CDetailsStoreHost::detailsListName(wages(second));
    ASSERT_EQ(1, fm->CountRelatedCopies(first));
    const int firstNumber = first->GetCopyNumber();

    ASSERT_TRUE(qv::DeleteCopyWithDetails(&returnFile, first));
    EXPECT_FALSE(returnFile.Exists(childEntry));
    EXPECT_TRUE(returnFile.Exists(secondEntry));
    // The copy number is padded to three digits by dropping the leading 1 of 1000 + n: copy 2
    // gives "1002", then "002"; this holds only for copy numbers below 1000.
    const std::string firstPrefix =
        "_FEDERAL_USDW2_" + std::to_string(1000 + firstNumber).substr(1) + "_";
    // No entry name, list or note, may still contain the first copy's prefix.
    for (int i = 0; i < returnFile.GetCount(); ++i) {
        std::string name;
        returnFile.GetName(i, name);
        EXPECT_EQ(std::string::npos, name.find(firstPrefix)) << name;
    }
}

} // namespace
