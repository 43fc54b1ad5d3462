#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CMemDataFile;

namespace qv {

// One saved calculation, as stored in the return file: 96 bytes, little-endian.
struct CalcRecord {
    static constexpr std::size_t kSize = 96;
    static constexpr std::size_t kDescriptionSize = 64; // with its NUL
    enum Frequency : std::uint16_t { NoFrequency = 0, Monthly = 1, Annually = 2 };

    std::int64_t balance = 0; // savings: the beginning balance in cents; 0 for loans
    std::int64_t amount = 0;  // the deposit (savings) or the loan, in cents
    double rate = 0;          // annual rate as a fraction (6 % is 0.06)
    std::uint16_t months = 0;
    std::uint16_t frequency = NoFrequency;
    std::int32_t date = 0; // first payment or deposit, a day number; 0: none
    std::string description;

    std::array<char, kSize> Encode() const;
    static CalcRecord Decode(const char* bytes);
    bool operator==(const CalcRecord&) const = default;
};

// The saved calculations of one mode in the open return: "CALCDATA_SAVINGS" or
// "CALCDATA_LOAN", the records back to back.
class CalcRecords final {
public:
    static const char* EntryName(bool savings);
    // The records of the mode's entry; a trailing part shorter than a record is ignored.
    static std::vector<CalcRecord> Read(CMemDataFile& file, bool savings);
    // Writes every record to the mode's entry (removes the entry when there are none).
    static bool Write(CMemDataFile& file, bool savings, const std::vector<CalcRecord>& records);
    // Replaces the record with exactly the same description, or appends; answers its index.
    static std::size_t Store(std::vector<CalcRecord>& records, const CalcRecord& record);
};

} // namespace qv
