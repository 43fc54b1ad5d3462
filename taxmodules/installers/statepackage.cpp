#include "statepackage.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/stat.h>

namespace qvpkg {
namespace {

constexpr char kMagic[8] = {'Q', 'V', 'P', 'K', 'G', '0', '2', '\0'};
constexpr std::size_t kTrailer = 16;

void putInt(std::string& out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out += char((value >> (8 * i)) & 0xFF);
}

std::uint64_t getInt(const std::string& in, std::size_t at, int bytes) {
    std::uint64_t value = 0;
    for (int i = 0; i < bytes; ++i)
        value |= std::uint64_t(std::uint8_t(in[at + i])) << (8 * i);
    return value;
}

bool plainName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

bool readWhole(const std::string& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool readEntries(const std::string& data, std::size_t at, std::size_t end,
                 std::vector<PackageFile>& files, std::string& error) {
    while (at < end) {
        if (end - at < 2 + 8) {
            error = "a file entry is cut short";
            return false;
        }
        const std::size_t nameSize = getInt(data, at, 2);
        at += 2;
        if (end - at < nameSize + 8) {
            error = "a file name is cut short";
            return false;
        }
        PackageFile file{data.substr(at, nameSize), {}};
        at += nameSize;
        const std::uint64_t size = getInt(data, at, 8);
        at += 8;
        if (!plainName(file.name)) {
            error = "a file name is not a plain name";
            return false;
        }
        if (size > end - at) {
            error = "the file " + file.name + " is cut short";
            return false;
        }
        file.bytes = data.substr(at, size);
        at += size;
        files.push_back(std::move(file));
    }
    return true;
}

} // namespace

bool WritePackage(const std::string& path, const std::string& prefix,
                  const std::vector<PackageFile>& files, std::string& error) {
    std::string out = prefix;
    for (const PackageFile& file : files) {
        if (!plainName(file.name) || file.name.size() > 0xFFFF) {
            error = "not a plain file name: " + file.name;
            return false;
        }
        putInt(out, file.name.size(), 2);
        out += file.name;
        putInt(out, file.bytes.size(), 8);
        out += file.bytes;
    }
    out.append(kMagic, sizeof kMagic);
    putInt(out, prefix.size(), 8);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file.write(out.data(), std::streamsize(out.size())) || !file.flush()) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

bool ReadPackage(const std::string& path, std::vector<PackageFile>& files, std::string& error) {
    std::string data;
    if (!readWhole(path, data)) {
        error = "cannot read " + path;
        return false;
    }
    if (data.size() < kTrailer ||
        std::memcmp(data.data() + data.size() - kTrailer, kMagic, sizeof kMagic) != 0) {
        error = path + " is not a package";
        return false;
    }
    const std::size_t end = data.size() - kTrailer;
    const std::uint64_t offset = getInt(data, end + 8, 8);
    if (offset > end) {
        error = path + " is damaged";
        return false;
    }
    files.clear();
    return readEntries(data, std::size_t(offset), end, files, error);
}

bool InstallFiles(const std::vector<PackageFile>& files, const std::string& folder,
                  std::string& error) {
    for (const PackageFile& file : files) {
        const std::string target = folder + "/" + file.name;
        const std::string part = target + ".part";
        {
            std::ofstream out(part, std::ios::binary | std::ios::trunc);
            if (!out.write(file.bytes.data(), std::streamsize(file.bytes.size())) || !out.flush()) {
                error = "cannot write " + part;
                std::remove(part.c_str());
                return false;
            }
        }
        ::chmod(part.c_str(), 0755);
        std::error_code ec;
        std::filesystem::rename(part, target, ec);
        if (ec) {
            error = "cannot replace " + target + ": " + ec.message();
            std::remove(part.c_str());
            return false;
        }
    }
    return true;
}

} // namespace qvpkg
