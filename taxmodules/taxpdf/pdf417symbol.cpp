#include "pdf417symbol.h"

#include <zint.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace taxpdf {
namespace {

constexpr int kMaxLines = 1000;
constexpr std::size_t kMaxLineBytes = 1000;

struct SymbolDeleter {
    void operator()(zint_symbol* s) const { ZBarcode_Delete(s); }
};

// libzint keeps each row of modules as bits, the first module in the lowest bit.
bool moduleSet(const zint_symbol& s, int row, int column) {
    return (s.encoded_data[row][column >> 3] >> (column & 7)) & 1;
}

constexpr int kMaxAutoColumns = 30;
constexpr double kModule = 0.0085;

} // namespace

void Pdf417Symbol::clear() {
    *this = Pdf417Symbol();
}

bool Pdf417Symbol::addLine(int line, std::string text) {
    if (line < 0 || line >= kMaxLines || text.size() > kMaxLineBytes)
        return false;
    m_lines[line] = std::move(text);
    return true;
}

std::string Pdf417Symbol::content() const {
    std::string data;
    for (const auto& [line, text] : m_lines) {
        if (!data.empty())
            data += '\n';
        data += text;
    }
    return data;
}

double Pdf417Symbol::moduleInches() const {
    return m_moduleInches > 0 && m_moduleInches < 1 ? m_moduleInches : kModule;
}

int Pdf417Symbol::modulePixels(int dotsPerInch) const {
    return std::max(1, int(std::lround(moduleInches() * dotsPerInch)));
}

bool Pdf417Symbol::encode(ModuleMatrix& out) const {
    const std::string data = content();
    if (data.empty())
        return false;
    const std::string key = std::to_string(m_level) + "/" + std::to_string(m_columns) + "/" + data;
    if (key == m_cacheKey) {
        out = m_cache;
        return !out.rows.empty();
    }
    const bool made = encodeFresh(data, out);
    m_cacheKey = key;
    m_cache = made ? out : ModuleMatrix();
    return made;
}

// With no column count given, the fewest columns that make the symbol at least as wide as
// it is tall (rows are three modules high), so that it fits the free corners of a page.
bool Pdf417Symbol::encodeFresh(const std::string& data, ModuleMatrix& out) const {
    if (m_columns >= 1 && m_columns <= 30)
        return encodeWith(data, m_columns, out);
    for (int columns = 1; columns <= kMaxAutoColumns; ++columns) {
        if (!encodeWith(data, columns, out))
            continue;
        if (out.width >= int(out.rows.size()) * out.rowHeight)
            return true;
    }
    return !out.rows.empty();
}

bool Pdf417Symbol::encodeWith(const std::string& data, int columns, ModuleMatrix& out) const {
    std::unique_ptr<zint_symbol, SymbolDeleter> symbol(ZBarcode_Create());
    if (!symbol)
        return false;
    symbol->symbology = BARCODE_PDF417;
    symbol->input_mode = DATA_MODE;
    symbol->option_1 = std::clamp(m_level, 0, 8);
    symbol->option_2 = columns;
    const int status = ZBarcode_Encode(
        symbol.get(), reinterpret_cast<const unsigned char*>(data.data()), int(data.size()));
    if (status >= ZINT_ERROR || symbol->rows <= 0 || symbol->width <= 0)
        return false;
    out.width = symbol->width;
    out.rows.assign(std::size_t(symbol->rows), std::vector<bool>(std::size_t(symbol->width)));
    for (int r = 0; r < symbol->rows; ++r) {
        for (int c = 0; c < symbol->width; ++c)
            out.rows[std::size_t(r)][std::size_t(c)] = moduleSet(*symbol, r, c);
    }
    return true;
}

} // namespace taxpdf
