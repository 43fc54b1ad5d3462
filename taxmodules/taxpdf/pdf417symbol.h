#pragma once

#include <map>
#include <string>
#include <vector>

namespace taxpdf {

// The modules of an encoded symbol: one vector per module row, true for black. Each row is
// `rowHeight` modules tall; `quiet` white modules surround the symbol.
struct ModuleMatrix {
    std::vector<std::vector<bool>> rows;
    int width = 0; // modules per row
    static constexpr int rowHeight = 3;
    static constexpr int quiet = 2;
};

// One PDF417 symbol under construction: numbered data lines and the options of the
// ordinals. Encoding goes through libzint each time the symbol is asked for.
class Pdf417Symbol final {
public:
    void clear();
    void setLevel(int level) { m_level = level; }
    void setModuleInches(double inches) { m_moduleInches = inches; }
    void setColumns(int columns) { m_columns = columns; }
    void setDotsPerInch(int dpi) { m_dpi = dpi; }
    bool addLine(int line, std::string text);

    // The data the symbol carries: the lines in number order, joined by line feeds.
    std::string content() const;
    // False when there is no data or libzint refuses it (too much data, bad options).
    bool encode(ModuleMatrix& out) const;
    // Module width in pixels at a resolution: at least one pixel.
    int modulePixels(int dotsPerInch) const;
    // The module width asked for, or the default when the request is out of range.
    double moduleInches() const;
    int dotsPerInch() const { return m_dpi; }

private:
    std::map<int, std::string> m_lines;
    int m_level = 2;
    bool encodeWith(const std::string& data, int columns, ModuleMatrix& out) const;
    bool encodeFresh(const std::string& data, ModuleMatrix& out) const;

    // The last symbol made: asking its size and then drawing it encodes once.
    mutable std::string m_cacheKey;
    mutable ModuleMatrix m_cache;

    double m_moduleInches = 0.0085;
    int m_columns = 0;
    int m_dpi = 300;
};

} // namespace taxpdf
