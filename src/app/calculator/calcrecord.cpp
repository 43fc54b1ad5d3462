#include "app/calculator/calcrecord.h"

#include "storage/memdatafile.h"

#include <cstring>

namespace qv {
namespace {

template <class T>
void put(char* at, T value) {
    // Little-endian whatever the host: byte by byte from the lowest.
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof value);
    for (std::size_t i = 0; i < sizeof value; ++i)
        at[i] = char((bits >> (8 * i)) & 0xFF);
}

template <class T>
T get(const char* at) {
    std::uint64_t bits = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i)
        bits |= std::uint64_t(static_cast<unsigned char>(at[i])) << (8 * i);
    T value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

} // namespace

std::array<char, CalcRecord::kSize> CalcRecord::Encode() const {
    std::array<char, kSize> out{};
    put(out.data() + 0, balance);
    put(out.data() + 8, amount);
    put(out.data() + 16, rate);
    put(out.data() + 24, months);
    put(out.data() + 26, frequency);
    put(out.data() + 28, date);
    const std::size_t length = std::min(description.size(), kDescriptionSize - 1);
    std::memcpy(out.data() + 32, description.data(), length);
    return out;
}

CalcRecord CalcRecord::Decode(const char* bytes) {
    CalcRecord r;
    r.balance = get<std::int64_t>(bytes + 0);
    r.amount = get<std::int64_t>(bytes + 8);
    r.rate = get<double>(bytes + 16);
    r.months = get<std::uint16_t>(bytes + 24);
    r.frequency = get<std::uint16_t>(bytes + 26);
    r.date = get<std::int32_t>(bytes + 28);
    const char* text = bytes + 32;
    r.description.assign(text, strnlen(text, kDescriptionSize - 1));
    return r;
}

const char* CalcRecords::EntryName(bool savings) {
    return savings ? "CALCDATA_SAVINGS" : "CALCDATA_LOAN";
}

std::vector<CalcRecord> CalcRecords::Read(CMemDataFile& file, bool savings) {
    std::vector<CalcRecord> out;
    const std::uint32_t length = file.GetLength(EntryName(savings));
    if (length < CalcRecord::kSize)
        return out;
    std::string bytes(length, '\0');
    if (file.Get(EntryName(savings), bytes.data()) != 1)
        return out;
    for (std::size_t at = 0; at + CalcRecord::kSize <= bytes.size(); at += CalcRecord::kSize)
        out.push_back(CalcRecord::Decode(bytes.data() + at));
    return out;
}

bool CalcRecords::Write(CMemDataFile& file, bool savings, const std::vector<CalcRecord>& records) {
    if (records.empty()) {
        if (file.Exists(EntryName(savings)))
            file.Remove(EntryName(savings));
        return true;
    }
    std::string bytes;
    bytes.reserve(records.size() * CalcRecord::kSize);
    for (const CalcRecord& r : records) {
        const std::array<char, CalcRecord::kSize> encoded = r.Encode();
        bytes.append(encoded.data(), encoded.size());
    }
    return file.Put(EntryName(savings), bytes.data(), std::uint32_t(bytes.size())) == 1;
}

std::size_t CalcRecords::Store(std::vector<CalcRecord>& records, const CalcRecord& record) {
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (records[i].description == record.description) {
            records[i] = record;
            return i;
        }
    }
    records.push_back(record);
    return records.size() - 1;
}

} // namespace qv
