#pragma once

#include "formcast/barcodelibrary.h"
#include "formcast/formfont.h"

#include <quorva/formcaster.h>

#include <string>

namespace qv::formcast {

// The library's one object: the job's time stamp, the barcode library, and the font made
// during a page.
class Formcaster final : public CFormcaster {
public:
    // `barcodeLibrary`: the path of TAXPDF.so; a missing library leaves pages without
    // barcodes.
    explicit Formcaster(const std::string& barcodeLibrary);

    int Initialize() override;
    void Release() override {}
    void SetHost(CDetailsStore* host) override { m_host = host; }
    void GetPageMapping(int dpiX, int dpiY, int printableWidth, int printableHeight,
                        int* windowOrgX, int* windowOrgY, int* windowExtX,
                        int* windowExtY) override;
    int PrintItemPage(pf::Dc* dc, CPrintItem* item, int page, int preview) override;

    const std::string& stamp() const { return m_stamp; }
    void setStamp(std::string stamp) { m_stamp = std::move(stamp); }
    CDetailsStore* host() const { return m_host; }
    const FormFont& font() const { return m_font; }

private:
    BarcodeLibrary m_barcode;
    FormFont m_font;
    CDetailsStore* m_host = nullptr;
    std::string m_stamp;
};

} // namespace qv::formcast
