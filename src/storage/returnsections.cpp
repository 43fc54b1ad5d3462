/*
 * Helpers for the named sections of a return file. They build the APPDATA version text, split
 * section names on underscores, and read entries as raw bytes or as bounded text. They also take
 * the tax year from a file's APPDATA, write zero-terminated text, and remove entries in bulk by a
 * name test.
 */
#include "storage/returnsections.h"

#include "core/config.h"
#include "platform/library.h"
#include "platform/paths.h"
#include "storage/memdatafile.h"

#include <cstdint>
#include <cstdio>
#include <vector>

namespace qv::sections {
namespace {

// The version is 0 when the file is not found in the program directory.
std::uint64_t versionOfFile(const char* file) {
    const std::string path = pf::findFile(pf::progDir() + file);
    return pf::fileExists(path) ? pf::libraryFileVersion(path) : 0;
}

} // namespace

std::string BuildAppData() {
    const std::uint64_t versions[] = {
        pf::makeVersion(config::kVersionMajor, config::kVersionMinor, 0, 0),
        versionOfFile("FEDCALC.so"),
        versionOfFile("FEDPRINT.so"),
        versionOfFile("FORMCAST.so"),
        versionOfFile("Transmit.so"),
    };
    // The first word is the year that ReturnFileYear later reads back.
    std::string text = std::string("2002 ") + kEdition + " FINAL";
    for (std::uint64_t v : versions) {
        char part[16];
        std::snprintf(part, sizeof part, " %u.%u", pf::versionMajor(v), pf::versionMinor(v));
        text += part;
    }
    return text;
}

// Example: for "MODDATA_A_B", n=1 gives "MODDATA" and n=2 gives "A". With n=4, the third search
// from offset 10 finds no "_", so the result is "". An n of 1 or less gives the first part.
std::string NamePart(const std::string& name, int n) {
    std::size_t start = 0;
    for (int i = 1; i < n; ++i) {
        const std::size_t sep = name.find('_', start);
        if (sep == std::string::npos)
            return {};
        start = sep + 1;
    }
    const std::size_t end = name.find('_', start);
    return name.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

bool IsModuleSection(const std::string& name) {
    const std::string first = NamePart(name, 1);
    return first == "MODDATA" || first == "FORMDATA" || first == "MODMAP" || first == "FORMMAP";
}

std::string ReadBlob(CDataFile& file, const std::string& name, bool* found) {
    const std::uint32_t length = file.GetLength(name);
    std::string bytes(length, '\0');
    // An existing empty entry skips Get and yields "" with found true. A missing entry also yields
    // "", but with found false.
    const bool ok = file.Exists(name) && (length == 0 || file.Get(name, bytes.data()));
    if (found)
        *found = ok;
    return ok ? bytes : std::string();
}

std::string ReadShortText(CDataFile& file, const std::string& name, bool* found) {
    std::string text = ReadBlob(file, name, found);
    // A stored "2002 X\0rest" becomes "2002 X", and the result is then cut to at most 127
    // characters.
    const std::size_t zero = text.find('\0');
    if (zero != std::string::npos)
        text.erase(zero);
    if (text.size() > kShortValueSize - 1)
        text.erase(kShortValueSize - 1);
    return text;
}

std::string ReturnFileYear(const std::string& path) {
    CDataFile file;
    // Any answer from Open other than 1 gives "".
    if (file.Open(path) != 1)
        return {};
    const std::string appData = ReadShortText(file, kAppData);
    // "2002 DELUXE FINAL ..." gives "2002". Text without a space is returned whole, because substr
    // runs to npos.
    return appData.substr(0, appData.find(' '));
}

int PutText(CMemDataFile& file, const std::string& name, const std::string& text) {
    // The extra byte stores the zero that c_str() guarantees after the text.
    return file.Put(name, text.c_str(), std::uint32_t(text.size() + 1));
}

// Names are gathered before any removal, so the index walk up to GetCount is not disturbed by
// entries going away.
int RemoveEntriesIf(CMemDataFile& file, const std::function<bool(const std::string&)>& doomed) {
    std::vector<std::string> names;
    for (int i = 0; i < file.GetCount(); ++i) {
        std::string name;
        if (file.GetName(i, name) && doomed(name))
            names.push_back(name);
    }
    for (const std::string& name : names)
        file.Remove(name);
    return int(names.size());
}

} // namespace qv::sections
