#include "barcodeplan.h"

#include <algorithm>

namespace qv {
namespace {

constexpr double kModuleInches = 0.0085;
// The frame is fitted to the printable area: on a printer with half-inch margins a frame
// unit is 1/320 inch, the smallest it gets; a band measured so holds its symbol anywhere.
constexpr double kUnitsPerInch = 320.0;
constexpr int kQuietModules = 2;
constexpr int kRowModules = 3;
constexpr int kMaxColumns = 30;
constexpr int kMaxRows = 90;
constexpr int kMaxCodewords = 928;
constexpr int kLevel2Codewords = 8;
constexpr int kOverheadCodewords = 2; // the length descriptor and a compaction latch
constexpr int kHeaderRoom = 24;       // "<FORM>\t2002\t<k>/<n>\n" at its longest
constexpr int kMinCapacity = 60;      // a band holding less is left empty

int modulesIn(int units) {
    return int(units / kUnitsPerInch / kModuleInches);
}

} // namespace

int BarcodeCapacity(const FrameBox& band) {
    const int across = modulesIn(band.right - band.left) - 2 * kQuietModules;
    const int down = modulesIn(band.bottom - band.top) - 2 * kQuietModules;
    // A row is a start pattern, two row indicators, the data columns and a stop pattern.
    const int columns = std::min(kMaxColumns, (across - 69) / 17);
    const int rows = std::min(kMaxRows, down / kRowModules);
    if (columns < 1 || rows < 3)
        return 0;
    const int data =
        std::min(columns * rows, kMaxCodewords) - kLevel2Codewords - kOverheadCodewords;
    // Byte compaction packs 6 bytes in 5 codewords, text and numbers tighter; content that
    // switches between the modes can cost more, so a codeword is counted as one byte.
    const int bytes = data - kHeaderRoom;
    return bytes >= kMinCapacity ? bytes : 0;
}

FrameBox ContinuationBand() {
    return {90, 450, 2460, 3150};
}

std::vector<BarcodeSymbol> PlanBarcode(const std::string& form, int taxYear,
                                       const std::vector<std::string>& lines,
                                       const std::vector<FrameBox>& bands) {
    std::vector<BarcodeSymbol> symbols;
    std::size_t next = 0;
    std::size_t band = 0;
    const int continuation = BarcodeCapacity(ContinuationBand());
    while (next < lines.size() || symbols.empty()) {
        while (band < bands.size() && BarcodeCapacity(bands[band]) == 0)
            ++band;
        const bool onBand = band < bands.size();
        const int capacity = onBand ? BarcodeCapacity(bands[band]) : continuation;
        BarcodeSymbol symbol;
        symbol.band = onBand ? int(band) : -1;
        int used = 0;
        while (next < lines.size() && used + int(lines[next].size()) + 1 <= capacity) {
            used += int(lines[next].size()) + 1;
            symbol.lines.push_back(lines[next++]);
        }
        if (symbol.lines.empty() && next < lines.size() && !onBand) {
            // A value longer than a whole page's symbol: it goes alone, and the library
            // refuses it rather than print it cut.
            symbol.lines.push_back(lines[next++]);
        }
        if (onBand)
            ++band;
        if (!symbol.lines.empty() || lines.empty())
            symbols.push_back(std::move(symbol));
        if (lines.empty())
            break;
    }
    const std::string header = form + "\t" + std::to_string(taxYear);
    for (std::size_t k = 0; k < symbols.size(); ++k) {
        const std::string mark = symbols.size() == 1 ? std::string()
                                                     : "\t" + std::to_string(k + 1) + "/" +
                                                           std::to_string(symbols.size());
        symbols[k].lines.insert(symbols[k].lines.begin(), header + mark);
    }
    return symbols;
}

} // namespace qv
