// The interfaces are binary contracts with modules built elsewhere, so every operation must sit
// in its fixed virtual-table slot. A pointer to a virtual member function holds, in the
// Itanium C++ ABI, 1 + the byte offset of its slot; that gives each operation's slot without
// calling anything. A virtual added by a derived class lands in the first slot after the
// interface's own, which checks the total count.
#include <quorva/detailsstore.h>
#include <quorva/field.h>
#include <quorva/formcopy.h>
#include <quorva/formmanager.h>
#include <quorva/printitem.h>
#include <quorva/printmanager.h>

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>

namespace {

template <class M>
long slotOf(M member) {
    static_assert(sizeof(M) == 2 * sizeof(std::ptrdiff_t));
    std::ptrdiff_t raw[2];
    std::memcpy(raw, &member, sizeof raw);
    if ((raw[0] & 1) == 0 || raw[1] != 0)
        return -1; // not a virtual function of the class itself
    return long((raw[0] - 1) / std::ptrdiff_t(sizeof(void*)));
}

struct FormManagerProbe : CFormManager {
    virtual void Next() = 0;
};
struct FormCopyProbe : CFormCopy {
    virtual void Next() = 0;
};
struct FieldProbe : CField {
    virtual void Next() = 0;
};
struct PrintManagerProbe : CPrintManager {
    virtual void Next() = 0;
};
struct PrintItemProbe : CPrintItem {
    virtual void Next() = 0;
};
struct PrintElementProbe : CPrintElement {
    virtual void Next() = 0;
};
struct DetailsStoreProbe : CDetailsStore {
    virtual void Next() = 0;
};

#define EXPECT_SLOT(cls, op, n) EXPECT_EQ(slotOf(&cls::op), n) << #cls "::" #op

TEST(InterfaceSlots, FormManager) {
    EXPECT_SLOT(CFormManager, Initialize, 0);
    EXPECT_SLOT(CFormManager, Release, 1);
    EXPECT_SLOT(CFormManager, CreateDefaultForms, 2);
    EXPECT_SLOT(CFormManager, ClearAll, 3);
    EXPECT_SLOT(CFormManager, FindForm, 4);
    EXPECT_SLOT(CFormManager, FindField, 5);
    EXPECT_SLOT(CFormManager, Unused6, 6);
    EXPECT_SLOT(CFormManager, AddFormCopy, 7);
    EXPECT_SLOT(CFormManager, ReleaseCopy, 8);
    EXPECT_SLOT(CFormManager, FindFormCopy, 9);
    EXPECT_SLOT(CFormManager, GetFormCopy, 10);
    EXPECT_SLOT(CFormManager, GetCopyCount, 11);
    EXPECT_SLOT(CFormManager, GetMaxCopies, 12);
    EXPECT_SLOT(CFormManager, GetFieldCount, 13);
    EXPECT_SLOT(CFormManager, TestFormFlag, 14);
    EXPECT_SLOT(CFormManager, GetFormCount, 15);
    EXPECT_SLOT(CFormManager, IsFederal, 16);
    EXPECT_SLOT(CFormManager, IsDependentModule, 17);
    EXPECT_SLOT(CFormManager, GetModuleName, 18);
    EXPECT_SLOT(CFormManager, GetModuleVersion, 19);
    EXPECT_SLOT(CFormManager, GetModuleTitle, 20);
    EXPECT_SLOT(CFormManager, GetFormName, 21);
    EXPECT_SLOT(CFormManager, GetFieldName, 22);
    EXPECT_SLOT(CFormManager, GetFormTitle, 23);
    EXPECT_SLOT(CFormManager, GetFormLongTitle, 24);
    EXPECT_SLOT(CFormManager, GetCategoryOrder, 25);
    EXPECT_SLOT(CFormManager, RecalculateAll, 26);
    EXPECT_SLOT(CFormManager, GetTreeCount, 27);
    EXPECT_SLOT(CFormManager, GetTreeNode, 28);
    EXPECT_SLOT(CFormManager, GetFieldFlag, 29);
    EXPECT_SLOT(CFormManager, GetFieldValue, 30);
    EXPECT_SLOT(CFormManager, Unused31, 31);
    EXPECT_SLOT(CFormManager, GetFieldText, 32);
    EXPECT_SLOT(CFormManager, GetFieldByName, 33);
    EXPECT_SLOT(CFormManager, AttachFederal, 34);
    EXPECT_SLOT(CFormManager, LinkStateModule, 35);
    EXPECT_SLOT(CFormManager, UnlinkStateModule, 36);
    EXPECT_SLOT(CFormManager, Unused37, 37);
    EXPECT_SLOT(CFormManager, Unused38, 38);
    EXPECT_SLOT(CFormManager, CountRelatedCopies, 39);
    EXPECT_SLOT(CFormManager, GetRelatedCopy, 40);
    EXPECT_SLOT(CFormManager, Unused41, 41);
    EXPECT_SLOT(CFormManager, DeleteFormCopy, 42);
    EXPECT_SLOT(CFormManager, GetFormRelation, 43);
    EXPECT_SLOT(CFormManager, Unused44, 44);
    EXPECT_SLOT(CFormManager, GetMaxChildCopies, 45);
    EXPECT_SLOT(CFormManager, GetMaxFederalChildCopies, 46);
    EXPECT_SLOT(CFormManager, GetChildCopyCount, 47);
    EXPECT_SLOT(CFormManager, GetChildCopy, 48);
    EXPECT_SLOT(CFormManager, IsMadeFromParent, 49);
    EXPECT_SLOT(CFormManager, IsMadeFromFederalParent, 50);
    EXPECT_SLOT(CFormManager, GetParentFormCount, 51);
    EXPECT_SLOT(CFormManager, GetParentForm, 52);
    EXPECT_SLOT(CFormManager, GetFederalParentFormCount, 53);
    EXPECT_SLOT(CFormManager, GetFederalParentForm, 54);
    EXPECT_SLOT(CFormManager, GetTransferFormCount, 55);
    EXPECT_SLOT(CFormManager, GetTransferForm, 56);
    EXPECT_SLOT(CFormManager, Unused57, 57);
    EXPECT_SLOT(CFormManager, Unused58, 58);
    EXPECT_SLOT(CFormManager, GetModuleMapSize, 59);
    EXPECT_SLOT(CFormManager, GetModuleMap, 60);
    EXPECT_SLOT(CFormManager, GetFormMapSize, 61);
    EXPECT_SLOT(CFormManager, GetFormMap, 62);
    EXPECT_SLOT(CFormManager, ImportFormData, 63);
    EXPECT_SLOT(CFormManager, Unused64, 64);
    EXPECT_SLOT(CFormManager, Unused65, 65);
    EXPECT_SLOT(CFormManager, SetDetailsStore, 66);
    EXPECT_SLOT(CFormManager, ImportPriorYearForm, 67);
    EXPECT_SLOT(CFormManager, DeferRecalculation, 68);
    EXPECT_SLOT(CFormManager, Unused69, 69);
    EXPECT_SLOT(CFormManager, Unused70, 70);
    EXPECT_SLOT(CFormManager, GetNewCopyInterviewTarget, 71);
    EXPECT_SLOT(CFormManager, GetCopyInterviewTarget, 72);
    EXPECT_SLOT(FormManagerProbe, Next, FORM_MANAGER_SLOTS);
    EXPECT_EQ(FORM_MANAGER_SLOTS, 73);
}

TEST(InterfaceSlots, FormCopy) {
    EXPECT_SLOT(CFormCopy, GetFormIndex, 0);
    EXPECT_SLOT(CFormCopy, GetCopyNumber, 1);
    EXPECT_SLOT(CFormCopy, GetOrdinal, 2);
    EXPECT_SLOT(CFormCopy, GetParentCopy, 3);
    EXPECT_SLOT(CFormCopy, SetParentCopy, 4);
    EXPECT_SLOT(CFormCopy, GetDataSize, 5);
    EXPECT_SLOT(CFormCopy, GetData, 6);
    EXPECT_SLOT(CFormCopy, SetData, 7);
    EXPECT_SLOT(CFormCopy, TestFlag, 8);
    EXPECT_SLOT(CFormCopy, SetCopyFlag, 9);
    EXPECT_SLOT(CFormCopy, Unused10, 10);
    EXPECT_SLOT(CFormCopy, GetField, 11);
    EXPECT_SLOT(CFormCopy, GetCopyTitle, 12);
    EXPECT_SLOT(CFormCopy, Prepare, 13);
    EXPECT_SLOT(CFormCopy, Unused14, 14);
    EXPECT_SLOT(CFormCopy, SelectOption, 15);
    EXPECT_SLOT(CFormCopy, GetOptionGroup, 16);
    EXPECT_SLOT(CFormCopy, GetFormManager, 17);
    EXPECT_SLOT(FormCopyProbe, Next, FORM_COPY_SLOTS);
    EXPECT_EQ(FORM_COPY_SLOTS, 18);
}

TEST(InterfaceSlots, Field) {
    EXPECT_SLOT(CField, GetFieldNumber, 0);
    EXPECT_SLOT(CField, GetElementIndex, 1);
    EXPECT_SLOT(CField, GetType, 2);
    EXPECT_SLOT(CField, GetCopy, 3);
    EXPECT_SLOT(CField, TestFlag, 4);
    EXPECT_SLOT(CField, SetFlag, 5);
    EXPECT_SLOT(CField, Refresh, 6);
    EXPECT_SLOT(CField, GetLong, 7);
    EXPECT_SLOT(CField, GetMoney, 8);
    EXPECT_SLOT(CField, GetDouble, 9);
    EXPECT_SLOT(CField, IsSet, 10);
    EXPECT_SLOT(CField, GetDate, 11);
    EXPECT_SLOT(CField, GetText, 12);
    EXPECT_SLOT(CField, SetLong, 13);
    EXPECT_SLOT(CField, SetMoney, 14);
    EXPECT_SLOT(CField, SetDouble, 15);
    EXPECT_SLOT(CField, SetChecked, 16);
    EXPECT_SLOT(CField, SetDate, 17);
    EXPECT_SLOT(CField, SetText, 18);
    EXPECT_SLOT(CField, GetLongMin, 19);
    EXPECT_SLOT(CField, GetLongMax, 20);
    EXPECT_SLOT(CField, GetMoneyMin, 21);
    EXPECT_SLOT(CField, GetMoneyMax, 22);
    EXPECT_SLOT(CField, GetDoubleMin, 23);
    EXPECT_SLOT(CField, GetDoubleMax, 24);
    EXPECT_SLOT(CField, Unused25, 25);
    EXPECT_SLOT(CField, GetChoice, 26);
    EXPECT_SLOT(CField, GetChoiceCount, 27);
    EXPECT_SLOT(CField, GetChoiceLabel, 28);
    EXPECT_SLOT(CField, GetChoiceText, 29);
    EXPECT_SLOT(CField, Unused30, 30);
    EXPECT_SLOT(CField, SetChoice, 31);
    EXPECT_SLOT(FieldProbe, Next, FIELD_SLOTS);
    EXPECT_EQ(FIELD_SLOTS, 32);
}

TEST(InterfaceSlots, PrintManager) {
    EXPECT_SLOT(CPrintManager, Initialize, 0);
    EXPECT_SLOT(CPrintManager, AttachFormManager, 1);
    EXPECT_SLOT(CPrintManager, AttachFederalFormManager, 2);
    EXPECT_SLOT(CPrintManager, Unused3, 3);
    EXPECT_SLOT(CPrintManager, GetFormManager, 4);
    EXPECT_SLOT(CPrintManager, SetDetailsStore, 5);
    EXPECT_SLOT(CPrintManager, Release, 6);
    EXPECT_SLOT(CPrintManager, ClearItems, 7);
    EXPECT_SLOT(CPrintManager, GetItemCount, 8);
    EXPECT_SLOT(CPrintManager, GetItem, 9);
    EXPECT_SLOT(CPrintManager, Unused10, 10);
    EXPECT_SLOT(CPrintManager, AddReturn, 11);
    EXPECT_SLOT(CPrintManager, AddReturnDetails, 12);
    EXPECT_SLOT(CPrintManager, CanPrintForm, 13);
    EXPECT_SLOT(CPrintManager, AddCopy, 14);
    EXPECT_SLOT(CPrintManager, AddLayoutCopy, 15);
    EXPECT_SLOT(CPrintManager, AddCopyDetails, 16);
    EXPECT_SLOT(CPrintManager, AddFieldDetails, 17);
    EXPECT_SLOT(CPrintManager, Unused18, 18);
    EXPECT_SLOT(CPrintManager, AddDocument, 19);
    EXPECT_SLOT(CPrintManager, AddNamedSet, 20);
    EXPECT_SLOT(CPrintManager, GetImageSize, 21);
    EXPECT_SLOT(CPrintManager, ReadImage, 22);
    EXPECT_SLOT(CPrintManager, AttachFederalPrintManager, 23);
    EXPECT_SLOT(PrintManagerProbe, Next, PRINT_MANAGER_SLOTS);
    EXPECT_EQ(PRINT_MANAGER_SLOTS, 24);
}

TEST(InterfaceSlots, PrintItemElementAndDetailsStore) {
    EXPECT_SLOT(CPrintItem, GetPrintManager, 0);
    EXPECT_SLOT(CPrintItem, GetKind, 1);
    EXPECT_SLOT(CPrintItem, TestFlag, 2);
    EXPECT_SLOT(CPrintItem, GetPageCount, 3);
    EXPECT_SLOT(CPrintItem, GetElementCount, 4);
    EXPECT_SLOT(CPrintItem, GetElement, 5);
    EXPECT_SLOT(CPrintItem, GetItemCopy, 6);
    EXPECT_SLOT(CPrintItem, GetWindow, 7);
    EXPECT_SLOT(CPrintItem, SetWindow, 8);
    EXPECT_SLOT(CPrintItem, SetPageCount, 9);
    EXPECT_SLOT(CPrintItem, GetDocumentPath, 10);
    EXPECT_SLOT(PrintItemProbe, Next, PRINT_ITEM_SLOTS);

    EXPECT_SLOT(CPrintElement, GetType, 0);
    EXPECT_SLOT(CPrintElement, TestFlag, 1);
    EXPECT_SLOT(CPrintElement, GetPage, 2);
    EXPECT_SLOT(CPrintElement, GetRow, 3);
    EXPECT_SLOT(CPrintElement, GetColumn, 4);
    EXPECT_SLOT(CPrintElement, GetWidth, 5);
    EXPECT_SLOT(CPrintElement, GetText, 6);
    EXPECT_SLOT(PrintElementProbe, Next, PRINT_ELEMENT_SLOTS);

    EXPECT_SLOT(CDetailsStore, GetDetailsListSize, 0);
    EXPECT_SLOT(CDetailsStore, ReadDetailsList, 1);
    EXPECT_SLOT(CDetailsStore, GetDetailsNoteSize, 2);
    EXPECT_SLOT(CDetailsStore, ReadDetailsNote, 3);
    EXPECT_SLOT(CDetailsStore, AddPrintItem, 4);
    EXPECT_SLOT(CDetailsStore, ResetPrintItems, 5);
    EXPECT_SLOT(CDetailsStore, GetPrintItem, 6);
    EXPECT_SLOT(CDetailsStore, GetPrintItemCount, 7);
    EXPECT_SLOT(DetailsStoreProbe, Next, DETAILS_STORE_SLOTS);
}

} // namespace
