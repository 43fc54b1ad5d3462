#pragma once

#include "printimagefile.h"

#include <string>
#include <vector>

namespace qv {

// How the barcoded values of one copy are split into PDF417 symbols: the bands reserved on
// the copy's pages take one symbol each, in page order, and what they cannot hold goes on
// continuation pages of one symbol each. A symbol never holds more than its band surely can,
// whatever the printer's margins, so the barcode library always fits it into the band.
struct BarcodeSymbol {
    int band = -1; // index of the band it goes in; -1 for a continuation page
    std::vector<std::string> lines;
};

// Data bytes a symbol of the default module (0.0085 inch, rows three modules high, level 2
// error correction, byte compaction at worst) surely holds in a band of the frame; 0 when the
// band is too small for a symbol.
int BarcodeCapacity(const FrameBox& band);

// The band of a continuation page: below its heading, down to the foot of the frame.
FrameBox ContinuationBand();

// Splits `lines` (one per value, in printing order) under headers "<FORM><TAB><year>" (one
// symbol) or "<FORM><TAB><year><TAB><k>/<n>" (k of n). A line is never cut across symbols.
std::vector<BarcodeSymbol> PlanBarcode(const std::string& form, int taxYear,
                                       const std::vector<std::string>& lines,
                                       const std::vector<FrameBox>& bands);

} // namespace qv
