#include "app/calculator/calcschedule.h"

#include "app/calculator/calcformulas.h"
#include "core/money.h"
#include "fields/daynumber.h"

#include <cstdio>

namespace qv {
namespace {

int daysInMonth(int month, int year) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

std::string escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else
            out += c;
    }
    return out;
}

std::string dollars(std::int64_t cents) {
    return "<TD>$" + FormatMoney(0, cents);
}

int yearOf(std::int32_t day) {
    int m = 0, d = 0, y = 0;
    return SplitDayNumber(day, m, d, y) ? y : 0;
}

int monthOf(std::int32_t day) {
    int m = 0, d = 0, y = 0;
    return SplitDayNumber(day, m, d, y) ? m : 0;
}

} // namespace

CalcSchedule::CalcSchedule(const CalcRecord& record, bool savings)
    : m_record(record), m_savings(savings) {
    if (savings)
        buildSavings();
    else
        buildLoan();
}

std::int32_t CalcSchedule::StepDate(std::int32_t first, int steps, int frequency) {
    int month = 0, day = 0, year = 0;
    if (first <= 0 || !SplitDayNumber(first, month, day, year))
        return 0;
    const int months = (month - 1) + steps * (frequency == CalcRecord::Annually ? 12 : 1);
    year += months / 12;
    month = months % 12 + 1;
    if (year > 9999)
        return 0;
    return DayNumber(month, std::min(day, daysInMonth(month, year)), year);
}

void CalcSchedule::buildLoan() {
    const std::optional<CalcPeriods> p = PeriodsOf(m_record);
    if (!p)
        return;
    const std::int64_t payment = LoanPayment(m_record);
    std::int64_t balance = m_record.amount;
    for (int k = 1; k <= p->count; ++k) {
        Row r;
        r.number = k;
        r.date = StepDate(m_record.date, k - 1, m_record.frequency);
        r.interest = RoundCents(p->rate * double(balance));
        // The last payment takes what is left, so the rounding of the others comes out here.
        r.principal = k == p->count ? balance : payment - r.interest;
        r.payment = k == p->count ? balance + r.interest : payment;
        balance -= r.principal;
        r.balance = balance;
        m_rows.push_back(r);
    }
}

void CalcSchedule::buildSavings() {
    const std::optional<CalcPeriods> p = PeriodsOf(m_record);
    if (!p)
        return;
    const std::int64_t value = FutureValue(m_record);
    std::int64_t balance = m_record.balance;
    for (int k = 1; k <= p->count + 1; ++k) {
        Row r;
        const bool closing = k == p->count + 1;
        r.number = closing ? 0 : k;
        r.date = StepDate(m_record.date, k - 1, m_record.frequency);
        r.payment = closing ? 0 : m_record.amount;
        // Deposits come at the start of a period, so interest is first credited in row 2; the
        // closing row brings the balance to the future value exactly.
        r.interest = closing ? value - balance : k == 1 ? 0 : RoundCents(p->rate * double(balance));
        r.principal = r.payment + r.interest;
        balance += r.principal;
        r.balance = balance;
        m_rows.push_back(r);
    }
}

std::string CalcSchedule::Title() const {
    return std::string(m_savings ? "Deposit Schedule for " : "Payment Schedule for ") +
           m_record.description;
}

std::string CalcSchedule::headRows() const {
    const std::string title = escaped(Title());
    const bool dated = m_record.date > 0;
    char rate[64];
    std::snprintf(rate, sizeof rate, "%.4f", m_record.rate * 100.0);
    std::string t = "<HTML><HEAD><TITLE>" + title + "</TITLE><HEAD>\r\n<BODY><CENTER>\r\n" +
                    "<P><H2><FONT COLOR=\"#000080\">" + title + "</FONT></H2><P>\r\n" +
                    "<TABLE BORDER=1 CELLPADDING=4>\r\n<TR><TH>No.";
    if (dated)
        t += "<TH>Date";
    if (m_savings)
        t += std::string("<TH>Deposit<TH>Interest<BR><FONT SIZE=-1>(") + rate +
             "%)</FONT><TH>Deposit +<BR>Interest<TH>Balance</TR>\r\n";
    else
        t += std::string("<TH>Payment<TH>Interest<BR><FONT SIZE=-1>(") + rate +
             "%)</FONT><TH>Principal<TH>Balance</TR>\r\n";
    t += dated ? "<TR ALIGN=RIGHT><TD COLSPAN=5>" : "<TR ALIGN=RIGHT><TD COLSPAN=4>";
    t += "<I>Beginning Balance &nbsp;</I><TD>$" +
         FormatMoney(0, m_savings ? m_record.balance : m_record.amount) + "</TR>\r\n";
    return t;
}

std::string CalcSchedule::row(const Row& r) const {
    std::string t = "<TR ALIGN=RIGHT><TD ALIGN=LEFT>";
    t += r.number > 0 ? std::to_string(r.number) : "&nbsp;";
    if (m_record.date > 0)
        t += "<TD ALIGN=CENTER>" + FormatDate(r.date);
    t += dollars(r.payment) + dollars(r.interest) + dollars(r.principal) + dollars(r.balance);
    return t + "</TR>\r\n";
}

std::string CalcSchedule::sumRow(const std::string& label, bool dated, const std::int64_t sums[3]) {
    std::string t = dated ? "<TR ALIGN=RIGHT><TD COLSPAN=2><I>" : "<TR ALIGN=RIGHT><TD><I>";
    t += label + " &nbsp;</I>" + dollars(sums[0]) + dollars(sums[1]) + dollars(sums[2]);
    return t + "<TD>&nbsp;</TR>\r\n";
}

std::string CalcSchedule::Page() const {
    std::string t = headRows();
    const bool dated = m_record.date > 0;
    const bool yearly = dated && m_record.frequency == CalcRecord::Monthly;
    std::int64_t year[3] = {}, total[3] = {};
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        const Row& r = m_rows[i];
        t += row(r);
        const std::int64_t amounts[3] = {r.payment, r.interest, r.principal};
        for (int c = 0; c < 3; ++c) {
            year[c] += amounts[c];
            total[c] += amounts[c];
        }
        if (!yearly)
            continue;
        const std::int32_t next = StepDate(r.date, 1, CalcRecord::Monthly);
        const bool last = i + 1 == m_rows.size();
        if (monthOf(next) == 1 || last) {
            t += sumRow(std::to_string(yearOf(r.date)) + " Subtotals", true, year);
            year[0] = year[1] = year[2] = 0;
        }
    }
    t += sumRow("Totals", dated, total);
    return t + "</TABLE></CENTER></BODY></HTML>";
}

} // namespace qv
