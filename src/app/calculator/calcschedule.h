#pragma once

#include "app/calculator/calcrecord.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qv {

// The payment schedule of a loan or the deposit schedule of a savings plan, and its page.
class CalcSchedule final {
public:
    struct Row {
        int number = 0;           // 0: the savings plan's closing row, which has none
        std::int32_t date = 0;    // 0 when the plan has no first date
        std::int64_t payment = 0; // payment or deposit
        std::int64_t interest = 0;
        std::int64_t principal = 0; // principal, or deposit + interest
        std::int64_t balance = 0;
    };

    CalcSchedule(const CalcRecord& record, bool savings);

    const std::vector<Row>& rows() const { return m_rows; }
    // "Deposit Schedule for " or "Payment Schedule for " and the description.
    std::string Title() const;
    std::string Page() const;

    // The date `steps` months (monthly) or years (annually) after `first`, on the first date's
    // day of the month or the month's last day when it is shorter; 0 when `first` is no date.
    static std::int32_t StepDate(std::int32_t first, int steps, int frequency);

private:
    void buildLoan();
    void buildSavings();
    std::string headRows() const;
    std::string row(const Row& r) const;
    static std::string sumRow(const std::string& label, bool dated, const std::int64_t sums[3]);

    CalcRecord m_record;
    bool m_savings;
    std::vector<Row> m_rows;
};

} // namespace qv
