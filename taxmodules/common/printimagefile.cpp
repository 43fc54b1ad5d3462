/*
 * Loads a data file of named entries into memory and answers lookups of page images, page counts
 * and grid placement records for forms. open reads the whole file, checks the signature and
 * version, and reads a table of NUL-terminated names ending with an empty name. It then reads
 * count pairs of little-endian offset and length, and keeps each entry's bytes under its
 * upper-cased name. find, pageCount and places all look up through that map, so they find nothing
 * unless open succeeded. libraryFolder returns the folder of the loaded library that holds this
 * code.
 */
#include "printimagefile.h"

#include "moduletext.h"

#include <dlfcn.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

namespace qv {
namespace {

constexpr char kSignature[] = "Quorva Data File, by Copper Grove Software,Inc.";
constexpr std::size_t kHeaderSize = 108;

// Reads four bytes starting at `at` as a little-endian value, so bytes 01 02 00 00 give 0x0201 =
// 513; the caller must make sure those four bytes exist.
std::uint32_t u32(const std::string& s, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(s[at + std::size_t(i)]);
    return v;
}

// Splits at every tab and keeps empty fields, so "a\t\tb" gives three fields and an empty line
// gives one empty field.
std::vector<std::string> splitTabs(const std::string& line) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (true) {
        const std::size_t tab = line.find('\t', start);
        out.push_back(
            line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos)
            return out;
        start = tab + 1;
    }
}

// Accepts only a whole decimal string of at most nine characters, so the value always fits an int;
// "12x" and "" both fail.
bool toInt(const std::string& s, int& out) {
    if (s.empty() || s.size() > 9)
        return false;
    char* end = nullptr;
    const long v = std::strtol(s.c_str(), &end, 10);
    if (*end)
        return false;
    out = int(v);
    return true;
}

} // namespace

bool PrintImageFile::open(const std::string& path) {
    m_open = false;
    m_entries.clear();
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    // One read of the whole file: it is opened with the module at start-up, and a character
    // at a time through a stream iterator cost more than the rest of the start together.
    in.seekg(0, std::ios::end);
    const std::streamoff length = in.tellg();
    if (length < 0)
        return false;
    std::string file(std::size_t(length), '\0');
    in.seekg(0, std::ios::beg);
    if (!in.read(file.data(), length))
        return false;
    if (file.size() < kHeaderSize || file.compare(0, std::strlen(kSignature), kSignature) != 0)
        return false;
    const std::uint32_t version = u32(file, 100);
    const std::uint32_t count = u32(file, 104);
    std::size_t at = kHeaderSize;
    // Version 20 puts a two-byte little-endian length after the header, and that many bytes plus
    // the two are skipped; version 10 goes straight to the names.
    if (version == 20) {
        if (file.size() < at + 2)
            return false;
        at += 2 + (static_cast<unsigned char>(file[at]) |
                   (static_cast<unsigned char>(file[at + 1]) << 8));
    } else if (version != 10) {
        return false;
    }
    std::vector<std::string> names;
    while (at < file.size()) {
        const std::size_t nul = file.find('\0', at);
        if (nul == std::string::npos)
            return false;
        if (nul == at) {
            ++at;
            break;
        }
        names.push_back(upperName(file.substr(at, nul - at)));
        at = nul + 1;
    }
    // Names beyond count are ignored, and the count 8-byte pairs must fit in the bytes left after
    // the name table.
    if (names.size() < count || file.size() - std::min(at, file.size()) < 8ull * count)
        return false;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint32_t offset = u32(file, at + 8 * i);
        const std::uint32_t length = u32(file, at + 8 * i + 4);
        // The check is written as a subtraction so that offset plus length cannot overflow.
        if (offset > file.size() || length > file.size() - offset)
            return false;
        // When two names are alike after upper-casing, emplace keeps the first one.
        m_entries.emplace(names[i], file.substr(offset, length));
    }
    m_open = true;
    return true;
}

const std::string* PrintImageFile::find(const std::string& name) const {
    const auto it = m_entries.find(upperName(name));
    return it == m_entries.end() ? nullptr : &it->second;
}

int PrintImageFile::pageCount(const std::string& form) const {
    int pages = 0;
    // Pages are the entries FORM.1, FORM.2 and so on, counted up to the first missing number; if
    // FORM.3 is missing the count is 2 even when FORM.4 exists.
    while (find(form + "." + std::to_string(pages + 1)))
        ++pages;
    return pages;
}

std::vector<GridPlace> PrintImageFile::places(const std::string& form) const {
    std::vector<GridPlace> out;
    const std::string* text = find(form + ".GRID");
    if (!text)
        return out;
    std::istringstream lines(*text);
    std::string line;
    while (std::getline(lines, line)) {
        const std::vector<std::string> f = splitTabs(line);
        // Each line of FORM.GRID has 11 tab fields, or 15 when it includes a box; a line with
        // another field count, a kind longer than one character, or any field that is not an int
        // is skipped without notice.
        if ((f.size() != 11 && f.size() != 15) || f[0].size() != 1)
            continue;
        GridPlace p;
        p.kind = f[0][0];
        int flags = 0;
        if (!toInt(f[1], p.page) || !toInt(f[2], p.row) || !toInt(f[3], p.column) ||
            !toInt(f[4], p.width) || !toInt(f[5], p.elementType) || !toInt(f[6], p.align) ||
            !toInt(f[7], flags) || !toInt(f[8], p.decimals) || !toInt(f[9], p.element))
            continue;
        p.layoutFlags = unsigned(flags);
        p.field = f[10];
        if (f.size() == 15 && (!toInt(f[11], p.box.left) || !toInt(f[12], p.box.top) ||
                               !toInt(f[13], p.box.right) || !toInt(f[14], p.box.bottom)))
            continue;
        out.push_back(std::move(p));
    }
    return out;
}

std::string PrintImageFile::libraryFolder() {
    Dl_info info{};
    // dladdr is given the address of a static inside this library, so it reports the library's own
    // path; a path with no slash gives "./" and a failed lookup gives "".
    static const int anchor = 0;
    if (!dladdr(&anchor, &info) || !info.dli_fname)
        return {};
    std::string path = info.dli_fname;
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
}

} // namespace qv
