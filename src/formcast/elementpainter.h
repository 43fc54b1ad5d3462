#pragma once

#include <string>

struct CPrintElement;
struct CPrintItem;

namespace pf {
class Dc;
}

namespace qv::formcast {

class BarcodeLibrary;
class FormFont;

// Draws the elements of one page of an image item, in the page frame's logical units.
class ElementPainter final {
public:
    ElementPainter(pf::Dc& dc, CPrintItem& item, FormFont& font, BarcodeLibrary& barcode,
                   const std::string& stamp, bool preview)
        : m_dc(dc), m_item(item), m_font(font), m_barcode(barcode), m_stamp(stamp),
          m_preview(preview) {}

    void doNotFile();
    // False when the element's failure ends the page.
    bool draw(CPrintElement& element);

private:
    bool gridText(CPrintElement& e, int type);
    void measuredText(CPrintElement& e, int type);
    void fittedText(CPrintElement& e, int type);
    void timeStamp();
    bool pageImage(CPrintElement& e);
    void barcodeStart();
    void barcodeDraw(CPrintElement& e);
    bool fitBarcode(int width, int height);
    void previewBarcode(int x, int y);
    void printBarcode(int x, int y);

    pf::Dc& m_dc;
    CPrintItem& m_item;
    FormFont& m_font;
    BarcodeLibrary& m_barcode;
    const std::string& m_stamp;
    bool m_preview;
    bool m_fixedColumns = false; // the module chose the symbol's columns itself
    double m_moduleInches = 0;
    double m_symbolWidth = 0; // inches, when the library told the size; else 0
    double m_symbolHeight = 0;
};

} // namespace qv::formcast
