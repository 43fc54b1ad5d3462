#pragma once

#include "tallyfeed/sale.h"

#include <vector>

struct CFormCopy;
struct CFormManager;

namespace tf {

// Writes sales into new capital-gain worksheet copies of the federal form manager, each value
// marked as entered, as far as the worksheet's copy limit allows; Schedule D is then marked as
// fed by the import.
class SaleWriter final {
public:
    explicit SaleWriter(CFormManager& federal) : m_fm(federal) {}

    // The number of copies made.
    int write(const std::vector<Sale>& sales);
    // Whether the worksheet has no room left (the user is told so).
    bool limitReached() const;

private:
    bool writeSale(int form, const Sale& sale);
    void fill(int form, CFormCopy& copy, const Sale& sale);
    void markScheduleD();

    CFormManager& m_fm;
};

inline constexpr const char* kWorksheetForm = "USDCAPGAIN";

} // namespace tf
