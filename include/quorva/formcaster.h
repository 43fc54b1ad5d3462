#pragma once

#include <quorva/export.h>

struct CDetailsStore;
struct CPrintItem;
namespace pf {
class Dc;
}

// The form printing library FORMCAST.so: draws one page of an image print item (page image,
// grid values, stamp, "DO NOT FILE" mark, barcodes) onto a device context. One object per
// loaded library. Fixed slot order, no virtual destructor.
struct CFormcaster {
    virtual int Initialize() = 0; // makes the job's time stamp; 1
    virtual void Release() = 0;
    virtual void SetHost(CDetailsStore* host) = 0;
    // The 2400 x 3200 frame fitted to the printable area at one scale for both axes.
    virtual void GetPageMapping(int dpiX, int dpiY, int printableWidth, int printableHeight,
                                int* windowOrgX, int* windowOrgY, int* windowExtX,
                                int* windowExtY) = 0;
    // 1 when drawn, 0 when a failure stopped the page. The caller has set the anisotropic
    // mapping of GetPageMapping; `preview` draws barcodes as bitmaps instead of on the device.
    virtual int PrintItemPage(pf::Dc* dc, CPrintItem* item, int page, int preview) = 0;

protected:
    ~CFormcaster() = default;
};

inline constexpr int FORMCASTER_SLOTS = 5;

QUORVA_EXPORT CFormcaster* GetFormcaster();
using GetFormcasterProc = CFormcaster* (*)();
