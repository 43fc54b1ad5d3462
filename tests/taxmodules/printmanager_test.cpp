// The print managers of FEDPRINT.so and ILCALC.so: items in their own list and the store's,
// layout and document items, named sets, and supporting-details statements.
#include "moduletest.h"

#include <quorva/detailsstore.h>
#include <quorva/printitem.h>

#include "platform/wmfplayer.h"

#include <cstring>
#include <map>

namespace {

// The program's side: details by field and the print list.
class FakeStore final : public CDetailsStore {
public:
    // Fields that were never set read as an empty string, because operator[] inserts one. So their
    // size is 0 and a read copies nothing.
    std::map<CField*, std::string> lists, notes;
    // Items are kept in the order AddPrintItem received them. The fake never deletes them.
    std::vector<CPrintItem*> printed;

    int GetDetailsListSize(CField* f) override { return int(lists[f].size()); }
    int ReadDetailsList(CField* f, void* buffer, int size) override {
        return copy(lists[f], buffer, size);
    }
    int GetDetailsNoteSize(CField* f) override { return int(notes[f].size()); }
    int ReadDetailsNote(CField* f, void* buffer, int size) override {
        return copy(notes[f], buffer, size);
    }
    // A null item is dropped, so the count reflects only items that can be fetched back.
    void AddPrintItem(CPrintItem* item) override {
        if (item)
            printed.push_back(item);
    }
    void ResetPrintItems() override { printed.clear(); }
    // A negative index or one past the end gives nullptr instead of reading outside the vector.
    CPrintItem* GetPrintItem(int i) override {
        return i >= 0 && std::size_t(i) < printed.size() ? printed[std::size_t(i)] : nullptr;
    }
    int GetPrintItemCount() override { return int(printed.size()); }

private:
    // Copies all or nothing: an empty string, or a buffer even one byte shorter than the text,
    // returns 0. No terminator is written, so a 13-byte note needs a size of at least 13.
    static int copy(const std::string& s, void* buffer, int size) {
        if (s.empty() || size < int(s.size()))
            return 0;
        std::memcpy(buffer, s.data(), s.size());
        return int(s.size());
    }
};

// Builds the raw block that a details reader sees: a count byte, then fixed-size records, each
// with a date, a description and an amount at their offsets. The count is stored in one char, so
// 120 items still fit in it.
std::string detailsList(const std::vector<std::pair<std::string, std::int64_t>>& items) {
    // The block is zero-filled, so any bytes a record leaves unwritten, such as padding after a
    // description, stay zero.
    std::string block(1 + items.size() * DETAILS_ITEM_SIZE, '\0');
    block[0] = char(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        char* p = block.data() + 1 + i * DETAILS_ITEM_SIZE;
        const std::int32_t date = 730864; // 01/15/2002: 365 x 2001 + 500 + 5 - 20 + 14
        std::memcpy(p + DETAILS_DATE_OFFSET, &date, sizeof date);
        // The terminating NUL is copied too, so the reader can find where the description ends.
        std::memcpy(p + DETAILS_DESCRIPTION_OFFSET, items[i].first.c_str(),
                    items[i].first.size() + 1);
        // The amount is stored in cents as the raw bytes of an int64, so 1000 prints as 10.00.
        std::memcpy(p + DETAILS_AMOUNT_OFFSET, &items[i].second, sizeof items[i].second);
    }
    return block;
}

// Collects each element's text in element order, for membership checks with has().
std::vector<std::string> texts(CPrintItem* item) {
    std::vector<std::string> out;
    for (int i = 0; i < item->GetElementCount(); ++i)
        out.push_back(item->GetElement(i)->GetText());
    return out;
}

bool has(const std::vector<std::string>& v, const std::string& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
}

class PrintManagerTest : public TaxModuleTest {
protected:
    // The store is attached before any Add call, so every item the print manager makes also lands
    // in store.printed. form1040 is the first copy of USF1040, which the tests expect as the
    // return's main item.
    void SetUp() override {
        fm = formManager("FEDCALC.so");
        pm = printManager("FEDPRINT.so", fm);
        ASSERT_TRUE(fm && pm);
        pm->SetDetailsStore(&store);
        form1040 = fm->GetFormCopy(fm->FindForm("USF1040"), 1);
    }
    FakeStore store;
    CFormManager* fm = nullptr;
    CPrintManager* pm = nullptr;
    CFormCopy* form1040 = nullptr;
};

TEST_F(PrintManagerTest, ReturnPrintsItsFormsFromTheirPageImages) {
    EXPECT_EQ(pm->GetFormManager(), fm);
    newCopy(fm, "USDW2"); // a document received, not filed with the return
    for (const char* form : {"USF1040", "USSchB"})
        EXPECT_NE(pm->CanPrintForm(fm->FindForm(form)), 0) << form;
    for (const char* form : {"USDW2", "USWEFWksht"})
        EXPECT_EQ(pm->CanPrintForm(fm->FindForm(form)), 0) << form;
    // Index 0 and an index past the form count are both rejected with 0.
    EXPECT_EQ(pm->CanPrintForm(0), 0);
    EXPECT_EQ(pm->CanPrintForm(fm->GetFormCount() + 1), 0);
    pm->AddReturn();
    ASSERT_EQ(pm->GetItemCount(), 1);
    ASSERT_EQ(store.GetPrintItemCount(), 1);
    CPrintItem* item = pm->GetItem(0);
    EXPECT_EQ(store.GetPrintItem(0), item);
    EXPECT_NE(item->GetKind(), PIK_LAYOUT);
    EXPECT_NE(item->GetKind(), PIK_DOCUMENT);
    EXPECT_EQ(item->GetItemCopy(), form1040);
    EXPECT_EQ(item->GetPrintManager(), pm);
    EXPECT_EQ(item->GetPageCount(), 3); // both pages full: the barcode continues on a third
    EXPECT_EQ(pm->GetItem(1), nullptr);
    // ClearItems empties the print manager's own list, so the next AddReturn starts counting from
    // zero.
    pm->ClearItems();
    EXPECT_EQ(pm->GetItemCount(), 0);
    // A schedule the module keeps at hand prints once the return needs it, from its image.
    enterMoney(field(newCopy(fm, "USD1099INT"), "INTEREST"), 40100);
    pm->AddReturn();
    ASSERT_EQ(pm->GetItemCount(), 2);
    EXPECT_EQ(pm->GetItem(1)->GetItemCopy(), fm->GetFormCopy(fm->FindForm("USSchB"), 1));
    EXPECT_NE(pm->GetItem(1)->GetKind(), PIK_LAYOUT);
    EXPECT_EQ(pm->GetItem(1)->GetPageCount(), 1);
    // Every form of the return prints one way or the other, so the module flags none as
    // unavailable.
    EXPECT_EQ(fm->GetFieldFlag("StopPrint"), 0);
    pm->ClearItems();
}

TEST_F(PrintManagerTest, PageImagesByName) {
    const int size = pm->GetImageSize("USF1040.1");
    ASSERT_GT(size, 22 + 18);
    // Image names are matched without regard to case.
    EXPECT_EQ(pm->GetImageSize("usf1040.1"), size);
    EXPECT_GT(pm->GetImageSize("USF1040.2"), 0);
    // Form 1040 has images only for pages 1 and 2, so a third page name gives 0.
    EXPECT_EQ(pm->GetImageSize("USF1040.3"), 0);
    EXPECT_EQ(pm->GetImageSize(""), 0);
    std::string bytes(std::size_t(size), '\0');
    // A buffer one byte short reads nothing, the same all-or-nothing rule the store's reads
    // follow.
    EXPECT_EQ(pm->ReadImage("USF1040.1", bytes.data(), size - 1), 0); // buffer too short
    ASSERT_NE(pm->ReadImage("USF1040.1", bytes.data(), size), 0);
    EXPECT_EQ(pm->ReadImage("NOIMAGE", bytes.data(), size), 0);
    pf::WmfPlayer player;
    ASSERT_TRUE(player.load(bytes.data(), bytes.size()));
    // At 300 units per inch, bounds of 2550 by 3300 make an 8.5 by 11 inch page.
    EXPECT_EQ(player.bounds(), (pf::Rect{0, 0, 2550, 3300}));
    EXPECT_EQ(player.unitsPerInch(), 300);
    EXPECT_GT(player.recordCount(), 100u);
}

TEST_F(PrintManagerTest, NamedSetsAndDocuments) {
    // An unknown set name adds no items and does not fail.
    pm->AddNamedSet("NoSuchSet");
    EXPECT_EQ(pm->GetItemCount(), 0);
    pm->AddNamedSet("printefileforms");
    ASSERT_EQ(pm->GetItemCount(), 1);
    EXPECT_EQ(pm->GetItem(0)->GetItemCopy(), form1040);
    // A document item carries a path instead of a form copy, which is why GetItemCopy is null
    // below.
    pm->AddDocument("Tax Guide/prepsigconsent.htm");
    ASSERT_EQ(pm->GetItemCount(), 2);
    CPrintItem* doc = pm->GetItem(1);
    EXPECT_EQ(doc->GetKind(), PIK_DOCUMENT);
    EXPECT_EQ(doc->GetItemCopy(), nullptr);
    EXPECT_EQ(text([&](char* b, int n) { doc->GetDocumentPath(b, n); }),
              "Tax Guide/prepsigconsent.htm");
    // SetWindow keeps the pointer as given, and GetWindow returns it unchanged.
    int window = 0;
    doc->SetWindow(&window);
    EXPECT_EQ(doc->GetWindow(), &window);
    EXPECT_EQ(store.GetPrintItemCount(), 2);
    // Only names in the form.page style checked above have images, so this name gives 0.
    EXPECT_EQ(pm->GetImageSize("F1040P1"), 0);
    // The signature set holds the e-file worksheet with the PINs.
    pm->ClearItems();
    pm->AddNamedSet("PrintSigAuth");
    ASSERT_EQ(pm->GetItemCount(), 1);
    EXPECT_EQ(pm->GetItem(0)->GetItemCopy(), fm->GetFormCopy(fm->FindForm("USWEFWksht"), 1));
}

TEST_F(PrintManagerTest, DetailsStatementListsItemsTotalAndComment) {
    CField* l21 = field(fm, "USF1040", 1, "L21");
    // The amounts are 1000 + 2050 − 500 = 2550 cents, which is the "25.50" total expected below.
    store.lists[l21] =
        detailsList({{"Jury duty", 1000}, {"Prize", 2050}, {"Returned prize", -500}});
    // The CRLF splits the note into two printed lines, each checked separately.
    store.notes[l21] = "Kept receipts\r\nfor all three";
    pm->AddCopyDetails(form1040);
    ASSERT_EQ(pm->GetItemCount(), 1);
    CPrintItem* item = pm->GetItem(0);
    EXPECT_NE(item->GetKind(), PIK_LAYOUT);
    EXPECT_NE(item->GetKind(), PIK_DOCUMENT);
    EXPECT_EQ(item->GetPageCount(), 1);
    const auto t = texts(item);
    for (const char* s : {"Jury duty", "10.00", "20.50", "-5.00", "Total", "25.50", "01/15/2002",
                          "Kept receipts", "for all three", "Federal Form 1040, L21"})
        EXPECT_TRUE(has(t, s)) << s;
    // Amounts are right-aligned in their columns.
    for (int i = 0; i < item->GetElementCount(); ++i) {
        if (std::string(item->GetElement(i)->GetText()) == "25.50") {
            EXPECT_NE(item->GetElement(i)->TestFlag(PEF_RIGHT), 0);
        }
    }
    pm->ClearItems();
    // Only L21 has details in the store, so a statement for the whole return yields one item.
    pm->AddReturnDetails();
    EXPECT_EQ(pm->GetItemCount(), 1);
}

TEST_F(PrintManagerTest, LongStatementsContinueOnFurtherPages) {
    std::vector<std::pair<std::string, std::int64_t>> many;
    // 120 items of 100 cents each give a total of 12,000 cents, printed as "120.00".
    for (int i = 0; i < 120; ++i)
        many.push_back({"Item " + std::to_string(i), 100});
    const std::string block = detailsList(many);
    CField* l21 = field(fm, "USF1040", 1, "L21");
    // The block is passed directly here, with an empty note, instead of being read from the store.
    pm->AddFieldDetails(l21, block.data(), int(block.size()), "");
    ASSERT_EQ(pm->GetItemCount(), 1);
    CPrintItem* item = pm->GetItem(0);
    // With at most 64 rows per page, the 120 items and the statement's other rows take three
    // pages.
    EXPECT_EQ(item->GetPageCount(), 3);
    int page = 1;
    for (int i = 0; i < item->GetElementCount(); ++i) {
        CPrintElement* e = item->GetElement(i);
        EXPECT_GE(e->GetPage(), page) << "elements are ordered by page";
        page = e->GetPage();
        if (e->GetType() == PET_TIMESTAMP)
            continue; // drawn at the foot, not on a row
        EXPECT_GE(e->GetRow(), 1);
        EXPECT_LE(e->GetRow(), 64); // 64 rows fit the 3,200-unit frame
    }
    EXPECT_TRUE(has(texts(item), "120.00"));
    // A block shorter than its count byte claims is read for what it holds.
    pm->ClearItems();
    // The count byte still says 120, but the length covers one whole record plus 10 bytes. Only
    // the first item is read, and the partial second is ignored.
    pm->AddFieldDetails(l21, block.data(), 1 + DETAILS_ITEM_SIZE + 10, "");
    EXPECT_TRUE(has(texts(pm->GetItem(0)), "Item 0"));
    EXPECT_FALSE(has(texts(pm->GetItem(0)), "Item 1"));
}

TEST_F(PrintManagerTest, StatePrintManagerPrintsItsOwnForms) {
    CFormManager* ilFm = formManager("ILCALC.so");
    // The state form manager is attached to the federal one before its default forms are created.
    ilFm->AttachFederal(fm);
    ilFm->CreateDefaultForms();
    CPrintManager* ilPm = printManager("ILCALC.so", ilFm);
    // Both federal managers and the store are attached before AddReturn, which uses them.
    ilPm->AttachFederalFormManager(fm);
    ilPm->AttachFederalPrintManager(pm);
    ilPm->SetDetailsStore(&store);
    ilPm->AddReturn();
    ASSERT_EQ(ilPm->GetItemCount(), 1);
    CFormCopy* copy = ilPm->GetItem(0)->GetItemCopy();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetFormManager(), ilFm);
    EXPECT_EQ(copy->GetFormIndex(), ilFm->FindForm("IL1040"));
    // The state return puts its items only in its own print manager, so the federal list stays
    // empty.
    EXPECT_EQ(pm->GetItemCount(), 0);
}

} // namespace
