#pragma once

#include <quorva/export.h>

#include <cstdint>

// The barcode library TAXPDF.so: one PDF417 symbol at a time, built from numbered data lines
// and either rendered as a bitmap (preview) or drawn straight onto a printer. Its exports are
// reached by ordinal, as the symbols TAXPDF_<n>; the library keeps one symbol in the process.
//
// Content of a symbol: the data lines in line-number order joined by a line feed; the print
// managers put a header line "<FORM><TAB><tax year>" first and then one "<FIELD><TAB><text>"
// line per printed field.

// What the library draws on when it prints directly: black rectangles in device pixels,
// measured from the paper's top-left corner (not the printable area's).
struct CBarcodeDevice {
    virtual int GetPixelsPerInchX() = 0;
    virtual int GetPixelsPerInchY() = 0;
    virtual void FillRect(int left, int top, int right, int bottom) = 0;

protected:
    ~CBarcodeDevice() = default;
};

// Bitmap of ordinal 10: a 44-byte header (bytes 0-3 the header size 44, 4-7 the width,
// 8-11 the height, 12-13 planes 1, 14-15 bits per pixel 8, 40-43 the row stride), then the
// rows from the top, one byte per pixel: 0 black, 255 white.
inline constexpr int TAXPDF_HEADER_SIZE = 44;

QUORVA_EXPORT void TAXPDF_2();                     // clear the data and the options
QUORVA_EXPORT void TAXPDF_76(int level);           // error correction level 0..8 (default 2)
QUORVA_EXPORT void TAXPDF_74(double moduleInches); // narrowest bar in inches (default 0.0085)
QUORVA_EXPORT void TAXPDF_58(int columns);         // data columns 1..30, 0 chooses (default)
QUORVA_EXPORT int TAXPDF_60(int line, const char* text, int length); // line from 0; 1 stored
QUORVA_EXPORT void TAXPDF_66(int dotsPerInch); // resolution of the bitmap (default 300)
// kind 1: with a null buffer stores the bytes needed in *size (0 when nothing can be made)
// and answers 1 when that is positive; with a buffer of *size bytes fills the bitmap and
// answers 1, else 0.
QUORVA_EXPORT std::uint16_t TAXPDF_10(int kind, void* buffer, int* size);
// Draws the symbol with its top-left corner x, y inches from the paper's top-left corner;
// 1 when drawn.
QUORVA_EXPORT int TAXPDF_56(CBarcodeDevice* device, double x, double y);
// The symbol's printed size in inches with its quiet zone, at the module size asked for
// (ordinal 56 draws exactly this size at any resolution); 1 when there is a symbol.
QUORVA_EXPORT int TAXPDF_12(double* width, double* height);

using TaxpdfClearProc = void (*)();
using TaxpdfIntProc = void (*)(int);
using TaxpdfDoubleProc = void (*)(double);
using TaxpdfLineProc = int (*)(int, const char*, int);
using TaxpdfBitmapProc = std::uint16_t (*)(int, void*, int*);
using TaxpdfDrawProc = int (*)(CBarcodeDevice*, double, double);
using TaxpdfSizeProc = int (*)(double*, double*);
