#pragma once

#include "moduleprintitem.h"
#include "printimagefile.h"
#include "printlist.h"

#include <quorva/printmanager.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace qv {

// What a module prints beyond the engine's rules: named sets of forms.
struct NamedPrintSet {
    std::string name;
    std::vector<std::string> forms;
};

struct PrintOptions {
    // The print library's data file of page images beside it ("" for none).
    std::string imageFile;
    // The forms whose official pages carry a barcode, by upper-case form name. The barcode
    // holds a header line "<FORM><TAB><taxYear>" (with "<TAB><k>/<n>" when it takes several
    // symbols), then one "<FIELD><TAB><text>" line per value printed on the copy's pages, in
    // printing order ("<FIELD>(<n>)" for element n), each value whole (a loss with a minus
    // sign where the paper puts it in parentheses). The symbols go in the
    // bands reserved at the foot of the copy's pages, and on continuation pages after them.
    std::set<std::string> barcodes;
    std::vector<PrintList> lists;
    int taxYear = 2002;
};

// A print manager working on any form manager through its slots. A form with page images
// prints them with its values on the character grid; a form without prints from its screen
// layout (layout items); supporting details print as statements on the grid.
class ModulePrintManager final : public CPrintManager {
public:
    explicit ModulePrintManager(std::vector<NamedPrintSet> sets, PrintOptions options = {})
        : m_sets(std::move(sets)), m_options(std::move(options)) {}

    int Initialize() override;
    void AttachFormManager(CFormManager* own) override { m_fm = own; }
    void AttachFederalFormManager(CFormManager* federal) override { m_federalFm = federal; }
    void Unused3() override {}
    CFormManager* GetFormManager() override { return m_fm; }
    void SetDetailsStore(CDetailsStore* store) override { m_store = store; }
    void Release() override { delete this; }
    void ClearItems() override { m_items.clear(); }
    int GetItemCount() override { return int(m_items.size()); }
    CPrintItem* GetItem(int index) override;
    void Unused10() override {}
    void AddReturn() override;
    void AddReturnDetails() override;
    int CanPrintForm(int form) override;
    void AddCopy(CFormCopy* copy) override;
    void AddLayoutCopy(CFormCopy* copy) override;
    void AddCopyDetails(CFormCopy* copy) override;
    void AddFieldDetails(CField* field, const void* block, int size, const char* comment) override;
    void Unused18() override {}
    void AddDocument(const char* path) override;
    void AddNamedSet(const char* name) override;
    int GetImageSize(const char* image) override;
    int ReadImage(const char* image, void* buffer, int size) override;
    void AttachFederalPrintManager(CPrintManager* federal) override { m_federalPm = federal; }

private:
    ~ModulePrintManager() = default;
    ModulePrintItem* add(int kind, CFormCopy* copy);
    void forEachReturnCopy(void (ModulePrintManager::*action)(CFormCopy*));
    void addStatement(CField* field, const std::string& block, const std::string& comment);
    void addImageCopy(CFormCopy* copy, const std::string& formName);
    struct PageText;
    using Overrides = std::map<std::pair<std::string, int>, std::string>;
    Overrides
    listReferences(CFormCopy* copy, const std::string& form,
                   std::vector<std::pair<const PrintList*, std::vector<CFormCopy*>>>& longLists);
    void addValue(CFormCopy* copy, const GridPlace& place, const Overrides& overrides,
                  std::vector<PageText>& out, std::vector<std::string>& barcode);
    void addFilerText(const GridPlace& place, std::vector<PageText>& out);
    int addPages(ModulePrintItem& item, const std::string& form, int pages,
                 const std::vector<PageText>& values, const std::vector<std::string>& barcode,
                 const std::vector<GridPlace>& bands);
    std::string filerNames() const;
    std::string formTitle(const std::string& form) const;
    std::string filerSsn() const;
    std::string formName(int form) const;
    const std::vector<GridPlace>& placesOf(const std::string& formName);

    std::vector<NamedPrintSet> m_sets;
    PrintOptions m_options;
    PrintImageFile m_images;
    std::map<std::string, std::vector<GridPlace>> m_places; // by form name, read once
    CFormManager* m_fm = nullptr;
    CFormManager* m_federalFm = nullptr;
    CPrintManager* m_federalPm = nullptr;
    CDetailsStore* m_store = nullptr;
    std::vector<std::unique_ptr<ModulePrintItem>> m_items;
};

} // namespace qv
