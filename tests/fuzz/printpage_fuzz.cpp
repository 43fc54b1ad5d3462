// Any element stream a print manager might hand over, with any page image, must draw onto a
// real page or stop cleanly: elements of every type, flag, place and text, pages in any
// order, on the printing and the preview path. The input is the elements, then after the
// bytes FF FE FD the image every page-image element names.
#include "formcast/formcaster.h"
#include "platform/dc.h"

#include <quorva/printitem.h>
#include <quorva/printmanager.h>

#include <QGuiApplication>
#include <QImage>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Builds one offscreen QGuiApplication on the first call and reuses it after that, through the
// function-local static. Qt needs an application object before any font or image work. Qt keeps
// references to argc and argv for the application's lifetime, so both are static. Because setenv
// is called with overwrite 0, a QT_QPA_PLATFORM already set in the environment is left in place.
void ensureApp() {
    static QGuiApplication* app = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        static int argc = 1;
        static char name[] = "printpage_fuzz";
        static char* argv[] = {name, nullptr};
        return new QGuiApplication(argc, argv);
    }();
    (void)app;
}

// Hands back exactly the values decoded from the input, so the caster meets any type, flag, place
// and text. TestFlag reports 1 when any bit of the mask is set in flags.
class Element final : public CPrintElement {
public:
    int type = 0, page = 0, row = 0, column = 0, width = 0;
    unsigned flags = 0;
    std::string text;
    int GetType() override { return type; }
    int TestFlag(unsigned mask) override { return (flags & mask) != 0; }
    int GetPage() override { return page; }
    int GetRow() override { return row; }
    int GetColumn() override { return column; }
    int GetWidth() override { return width; }
    const char* GetText() override { return text.c_str(); }
};

// A print manager that only serves the image. Every image name gets the same bytes: the tail of
// the input after the FF FE FD marker. All other calls do nothing or answer zero or null.
class Manager final : public CPrintManager {
public:
    std::string image;
    int Initialize() override { return 1; }
    void AttachFormManager(CFormManager*) override {}
    void AttachFederalFormManager(CFormManager*) override {}
    void Unused3() override {}
    CFormManager* GetFormManager() override { return nullptr; }
    void SetDetailsStore(CDetailsStore*) override {}
    void Release() override {}
    void ClearItems() override {}
    int GetItemCount() override { return 0; }
    CPrintItem* GetItem(int) override { return nullptr; }
    void Unused10() override {}
    void AddReturn() override {}
    void AddReturnDetails() override {}
    int CanPrintForm(int) override { return 0; }
    void AddCopy(CFormCopy*) override {}
    void AddLayoutCopy(CFormCopy*) override {}
    void AddCopyDetails(CFormCopy*) override {}
    void AddFieldDetails(CField*, const void*, int, const char*) override {}
    void Unused18() override {}
    void AddDocument(const char*) override {}
    void AddNamedSet(const char*) override {}
    int GetImageSize(const char*) override { return int(image.size()); }
    // Copies only when the caller's buffer can hold the whole image; otherwise it returns 0 and
    // writes nothing. For example, a 10-byte image read into an 8-byte buffer fails.
    int ReadImage(const char*, void* buffer, int size) override {
        if (size < int(image.size()))
            return 0;
        std::copy(image.begin(), image.end(), static_cast<char*>(buffer));
        return 1;
    }
    void AttachFederalPrintManager(CPrintManager*) override {}
};

// Reports three pages, matching the entry point's loop over pages 1 to 3. GetElement gives null
// for an index outside the elements, so a caster that asks past the count gets null.
class Item final : public CPrintItem {
public:
    Manager* manager = nullptr;
    unsigned flags = 0;
    std::vector<Element> elements;
    CPrintManager* GetPrintManager() override { return manager; }
    int GetKind() override { return 1; }
    int TestFlag(unsigned mask) override { return (flags & mask) != 0; }
    int GetPageCount() override { return 3; }
    int GetElementCount() override { return int(elements.size()); }
    CPrintElement* GetElement(int i) override {
        return i >= 0 && std::size_t(i) < elements.size() ? &elements[std::size_t(i)] : nullptr;
    }
    CFormCopy* GetItemCopy() override { return nullptr; }
    void* GetWindow() override { return nullptr; }
    void SetWindow(void*) override {}
    void SetPageCount(int) override {}
    int GetDocumentPath(char*, int) override { return 0; }
};

// Seven signed bytes per element (type, flags, page, row, column, width, text length), then
// the text.
void readElements(const std::uint8_t* p, std::size_t n, Item& item) {
    // Empty input leaves the item with no flags and no elements.
    if (n == 0)
        return;
    item.flags = p[0];
    std::size_t at = 1;
    // Reads only while a full seven-byte header remains, so a trailing partial header is dropped.
    while (at + 7 <= n) {
        Element e;
        // Masking the sign-extended byte with 0xFF puts the type in 0..255, while place and width
        // stay signed in -128..127. For example, byte 0xF0 gives type 240 but row -16.
        e.type = std::int8_t(p[at]) & 0xFF;
        e.flags = p[at + 1];
        e.page = std::int8_t(p[at + 2]);
        e.row = std::int8_t(p[at + 3]);
        e.column = std::int8_t(p[at + 4]);
        e.width = std::int8_t(p[at + 5]);
        const std::size_t length = p[at + 6];
        at += 7;
        // The text length is clamped to the bytes left. A length of 200 with 5 bytes remaining
        // takes those 5 and ends the loop.
        const std::size_t take = std::min(length, n - at);
        e.text.assign(reinterpret_cast<const char*>(p + at), take);
        at += take;
        item.elements.push_back(std::move(e));
    }
}

} // namespace

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig\nleak:libQt6Gui\n";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ensureApp();
    // Built once for the whole run from the path in QUORVA_FUZZ_TAXPDF, or from an empty path when
    // that variable is unset.
    static qv::formcast::Formcaster caster(
        std::getenv("QUORVA_FUZZ_TAXPDF") ? std::getenv("QUORVA_FUZZ_TAXPDF") : "");
    caster.setStamp("12/09/02  3:07PM");
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    // Without the marker, the whole input is elements and the image stays empty. With it, the
    // three marker bytes belong to neither part.
    const std::size_t split = bytes.find("\xFF\xFE\xFD");
    Manager manager;
    if (split != std::string::npos)
        manager.image = bytes.substr(split + 3);
    Item item;
    item.manager = &manager;
    readElements(data, split == std::string::npos ? size : split, item);

    // A 170 by 220 pixel page. The 2472 by 3200 logical window maps anisotropically onto it, at
    // about 14.5 logical units per pixel each way, with the window origin shifted to 39, 50.
    QImage image(170, 220, QImage::Format_RGB32);
    image.fill(Qt::white);
    pf::Dc dc(&image);
    dc.setMapMode(pf::MM_ANISOTROPIC);
    dc.setWindowOrg(39, 50);
    dc.setWindowExt(2472, 3200);
    dc.setViewportExt(170, 220);
    // page % 2 gives 1, 0, 1 for pages 1 to 3. This alternates the last argument, so both the
    // printing and the preview paths run in one input.
    for (int page = 1; page <= 3; ++page) {
        caster.PrintItemPage(&dc, &item, page, page % 2);
        if (caster.font().active())
            std::abort(); // a page must never leave its font in the device
    }
    return 0;
}
