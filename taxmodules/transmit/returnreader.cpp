#include "returnreader.h"

#include "savedata.h"

#include <cstring>
#include <fstream>
#include <iterator>

namespace qv::transmit {
namespace {

constexpr char kSignature[] = "Quorva Data File, by Copper Grove Software,Inc.";
constexpr std::size_t kHeaderSize = 108;

std::uint32_t le32(const std::string& b, std::size_t at) {
    return std::uint32_t(std::uint8_t(b[at])) | std::uint32_t(std::uint8_t(b[at + 1])) << 8 |
           std::uint32_t(std::uint8_t(b[at + 2])) << 16 |
           std::uint32_t(std::uint8_t(b[at + 3])) << 24;
}

// The entries of a container file by name, in file order.
bool readEntries(const std::string& bytes, std::vector<std::pair<std::string, std::string>>& out) {
    if (bytes.size() < kHeaderSize || bytes.compare(0, 47, kSignature) != 0)
        return false;
    const std::uint32_t version = le32(bytes, 100);
    const std::uint32_t count = le32(bytes, 104);
    std::size_t at = kHeaderSize;
    if (version == 20) {
        if (bytes.size() < at + 2)
            return false;
        at += 2 + (std::uint8_t(bytes[at]) | std::size_t(std::uint8_t(bytes[at + 1])) << 8);
    } else if (version != 10) {
        return false;
    }
    std::vector<std::string> names;
    while (at < bytes.size()) {
        const std::size_t end = bytes.find('\0', at);
        if (end == std::string::npos)
            return false;
        if (end == at) {
            ++at;
            break;
        }
        names.push_back(bytes.substr(at, end - at));
        at = end + 1;
    }
    if (names.size() < count || bytes.size() < at + 8ull * count)
        return false;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint32_t offset = le32(bytes, at + 8 * i);
        const std::uint32_t length = le32(bytes, at + 8 * i + 4);
        if (offset > bytes.size() || length > bytes.size() - offset)
            return false;
        out.emplace_back(names[i], bytes.substr(offset, length));
    }
    return true;
}

std::string upper(std::string s) {
    for (char& c : s) {
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    }
    return s;
}

// "FORMDATA_FEDERAL_USF1040_1" -> module, form, copy number.
bool splitDataName(const std::string& name, std::string& module, std::string& form, int& copy) {
    const std::string prefix = "FORMDATA_";
    if (name.compare(0, prefix.size(), prefix) != 0)
        return false;
    const std::size_t moduleEnd = name.find('_', prefix.size());
    const std::size_t last = name.rfind('_');
    if (moduleEnd == std::string::npos || last <= moduleEnd + 1)
        return false;
    module = name.substr(prefix.size(), moduleEnd - prefix.size());
    form = name.substr(moduleEnd + 1, last - moduleEnd - 1);
    copy = std::atoi(name.c_str() + last + 1);
    return copy > 0;
}

ModuleReturn& moduleNamed(ReturnData& data, const std::string& name) {
    for (ModuleReturn& m : data.modules) {
        if (m.name == name)
            return m;
    }
    data.modules.push_back(ModuleReturn{name, false, {}});
    return data.modules.back();
}

bool decodeCopy(const std::string& form, const std::string& blob, const std::string& formMap,
                FormCopy& out) {
    std::vector<FormMapEntry> map;
    CopyBlob copy;
    if (!readFormMap(formMap.data(), int(formMap.size()), map) ||
        !readCopyBlob(blob.data(), int(blob.size()), copy))
        return false;
    out.form = form;
    out.copyNumber = copy.copyNumber;
    for (const SavedValue& saved : copy.values) {
        for (const FormMapEntry& e : map) {
            if (e.number != saved.number)
                continue;
            std::string key = upper(e.name);
            if (e.element > 0)
                key += "(" + std::to_string(e.element) + ")";
            out.values[key] = Value{saved.type, saved.integer, saved.real, saved.text};
            break;
        }
    }
    return true;
}

} // namespace

const Value* FormCopy::find(const std::string& upperName) const {
    const auto it = values.find(upperName);
    return it == values.end() ? nullptr : &it->second;
}

std::vector<const FormCopy*> ModuleReturn::copiesOf(const std::string& upperForm) const {
    std::vector<const FormCopy*> found;
    for (const FormCopy& c : copies) {
        if (c.form == upperForm)
            found.push_back(&c);
    }
    return found;
}

const ModuleReturn* ReturnData::module(const std::string& name) const {
    for (const ModuleReturn& m : modules) {
        if (m.name == name)
            return &m;
    }
    return nullptr;
}

bool ReadReturn(const std::string& path, ReturnData& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::pair<std::string, std::string>> entries;
    if (!readEntries(bytes, entries))
        return false;
    std::map<std::string, std::string> formMaps;
    ReturnData data;
    for (const auto& [name, body] : entries) {
        if (name.compare(0, 8, "FORMMAP_") == 0)
            formMaps[name.substr(8)] = body;
        else if (name.compare(0, 8, "MODDATA_") == 0)
            moduleNamed(data, name.substr(8)).active =
                std::string(body.c_str()).find(" ACTIVE") != std::string::npos;
        else if (name == "IP_ADDRESS")
            data.ipAddress = body;
    }
    for (const auto& [name, body] : entries) {
        std::string module, form;
        int copy = 0;
        if (!splitDataName(name, module, form, copy))
            continue;
        FormCopy decoded;
        if (!decodeCopy(form, body, formMaps[module + "_" + form], decoded))
            return false;
        moduleNamed(data, module).copies.push_back(std::move(decoded));
    }
    out = std::move(data);
    return true;
}

} // namespace qv::transmit
