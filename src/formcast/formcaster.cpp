/*
 * Implements the form printing object. Construction loads the barcode library, and Initialize
 * records the local time as the stamp text. GetPageMapping returns a computed window mapping
 * through whichever out pointers are non-null. PrintItemPage paints one page's elements through an
 * ElementPainter that shares this object's font, barcode library and stamp.
 */
#include "formcast/formcaster.h"

#include "formcast/elementpainter.h"
#include "formcast/pagemapping.h"
#include "formcast/timestamp.h"

#include <quorva/printitem.h>

#include <ctime>

namespace qv::formcast {

Formcaster::Formcaster(const std::string& barcodeLibrary) {
    m_barcode.load(barcodeLibrary);
}

int Formcaster::Initialize() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    m_stamp = TimeStampText(local);
    return 1;
}

void Formcaster::GetPageMapping(int dpiX, int dpiY, int printableWidth, int printableHeight,
                                int* windowOrgX, int* windowOrgY, int* windowExtX,
                                int* windowExtY) {
    const PageMapping m = ComputePageMapping(dpiX, dpiY, printableWidth, printableHeight);
    if (windowOrgX)
        *windowOrgX = m.orgX;
    if (windowOrgY)
        *windowOrgY = m.orgY;
    if (windowExtX)
        *windowExtX = m.extX;
    if (windowExtY)
        *windowExtY = m.extY;
}

// Elements come in page order: those of earlier pages are passed over, the first of a later
// page ends the walk.
int Formcaster::PrintItemPage(pf::Dc* dc, CPrintItem* item, int page, int preview) {
    if (!dc || !item)
        return 0;
    // Puts back any font still selected from an earlier call before this page starts.
    m_font.release(*dc);
    ElementPainter painter(*dc, *item, m_font, m_barcode, m_stamp, preview != 0);
    if (item->TestFlag(PIF_NOTFORFILING))
        painter.doNotFile();
    const int count = item->GetElementCount();
    for (int i = 0; i < count; ++i) {
        CPrintElement* e = item->GetElement(i);
        if (!e || e->GetPage() < page)
            continue;
        if (e->GetPage() > page)
            break;
        // A false from draw ends the page with 0, after the device's own font is restored.
        if (!painter.draw(*e)) {
            m_font.release(*dc);
            return 0;
        }
    }
    m_font.release(*dc);
    return 1;
}

} // namespace qv::formcast
