#pragma once

#include <quorva/taxpdf.h>

#include <string>

namespace pf {
class Library;
}

namespace qv::formcast {

// The outside barcode library reached by its ordinals. Without the library (or with an
// ordinal missing) every call does nothing and no barcode is drawn.
class BarcodeLibrary final {
public:
    BarcodeLibrary() = default;
    ~BarcodeLibrary();
    BarcodeLibrary(const BarcodeLibrary&) = delete;
    BarcodeLibrary& operator=(const BarcodeLibrary&) = delete;

    // Loads the library at `path` and clears its barcode; false when it is unusable.
    bool load(const std::string& path);
    bool loaded() const { return m_library != nullptr; }

    void clear();                                         // 2
    void setLevel(int level);                             // 76
    void setModuleInches(double inches);                  // 74
    void setColumns(int columns);                         // 58
    void addLine(int line, const std::string& text);      // 60
    void setResolution(int dotsPerInch);                  // 66
    std::uint16_t bitmap(void* buffer, int* size);        // 10
    int draw(CBarcodeDevice* device, double x, double y); // 56
    // The symbol's printed size in inches (12); false without a symbol or a library that
    // cannot tell.
    bool size(double& width, double& height); // 12
    bool canTellSize() const { return m_size != nullptr; }

private:
    pf::Library* m_library = nullptr;
    TaxpdfClearProc m_clear = nullptr;
    TaxpdfIntProc m_level = nullptr;
    TaxpdfDoubleProc m_module = nullptr;
    TaxpdfIntProc m_columns = nullptr;
    TaxpdfLineProc m_line = nullptr;
    TaxpdfIntProc m_resolution = nullptr;
    TaxpdfBitmapProc m_bitmap = nullptr;
    TaxpdfDrawProc m_draw = nullptr;
    TaxpdfSizeProc m_size = nullptr;
};

} // namespace qv::formcast
