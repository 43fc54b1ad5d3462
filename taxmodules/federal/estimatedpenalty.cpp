#include "estimatedpenalty.h"

#include "modulecopy.h"
#include "moduletext.h"

#include <algorithm>
#include <vector>

namespace qv {
namespace {

using namespace tax2002;

constexpr std::int64_t dollars(std::int64_t d) {
    return d * 100;
}

// The short method's one-rate stand-in for the regular method: a quarter of the underpayment
// from each due date to 15 April 2003 at 6 % a year through 2002 and 5 % from 1 January 2003
// (0.25 x (6 % x 566 + 5 % x 405) / 365), in hundred-thousandths; and 5 % a year by the day for
// an underpayment paid before 15 April 2003, also in hundred-thousandths.
constexpr std::int64_t kShortMethodRate = 3713;
constexpr std::int64_t kDailyRate = 14;

// The 2002 due dates; 15 June and 15 September fell on a weekend.
std::int32_t dueDate(int installment) {
    static const std::int32_t due[4] = {dayNumber(2002, 4, 15), dayNumber(2002, 6, 17),
                                        dayNumber(2002, 9, 16), dayNumber(2003, 1, 15)};
    return due[installment];
}

bool paidInTime(int installment, std::int32_t paid) {
    return paid <= 0 || paid <= dueDate(installment);
}

// Part IV, Section B: the rate-days of an underpayment from `from` to `to`, 6 % a year through
// 31 December 2002 and 5 % after; the penalty is the amount times this over 36,500.
std::int64_t rateDays(std::int32_t from, std::int32_t to) {
    const std::int32_t yearEnd = dayNumber(2002, 12, 31);
    const std::int64_t first = std::max(0, std::min(to, yearEnd) - from);
    const std::int64_t second = std::max(0, to - std::max(from, yearEnd));
    return 6 * first + 5 * second;
}

struct Paid {
    std::int32_t day;
    std::int64_t amount;
};

// The payments in date order: withholding in four equal parts on the due dates, each
// estimated payment on the day it was paid (on its due date when no date was entered).
std::vector<Paid> paymentsByDate(const PenaltyInputs& in) {
    std::vector<Paid> paid;
    const std::int64_t part = in.withheld / 4;
    for (int q = 0; q < 4; ++q) {
        if (in.withheld != 0)
            paid.push_back({dueDate(q), q == 3 ? in.withheld - 3 * part : part});
        if (in.installments[q] != 0)
            paid.push_back({in.paidOn[q] > 0 ? in.paidOn[q] : dueDate(q), in.installments[q]});
    }
    std::stable_sort(paid.begin(), paid.end(),
                     [](const Paid& a, const Paid& b) { return a.day < b.day; });
    return paid;
}

// Form 2210, Part IV (the regular method): a quarter of line 15 is due on each due date; a
// payment goes first to the oldest underpayment still open, which draws the penalty from its
// due date to the day it is paid (to 15 April 2003, or the day the balance was paid before
// that, for what is never paid); what is left over counts toward the next installments. Each
// installment's penalty is rounded to the cent; line 22 is their sum.
std::int64_t regularMethod(ModuleCopy& form, const PenaltyInputs& in, std::int64_t line15) {
    struct Open {
        int installment;
        std::int32_t since;
        std::int64_t amount;
    };
    std::vector<Open> open;
    std::int64_t credit = 0;
    std::int64_t rateAmount[4] = {0, 0, 0, 0};
    const auto settle = [&](const Paid& p) {
        std::int64_t left = p.amount;
        for (Open& o : open) {
            const std::int64_t used = std::min(left, o.amount);
            rateAmount[o.installment] += used * rateDays(o.since, p.day);
            o.amount -= used;
            left -= used;
        }
        std::erase_if(open, [](const Open& o) { return o.amount == 0; });
        credit += left;
    };
    const std::vector<Paid> paid = paymentsByDate(in);
    std::size_t next = 0;
    for (int q = 0; q < 4; ++q) {
        while (next < paid.size() && paid[next].day <= dueDate(q))
            settle(paid[next++]);
        const std::int64_t required = (line15 * 25 + 50) / 100;
        form.setCalculated("REQUIRED", required, q);
        const std::int64_t used = std::min(credit, required);
        credit -= used;
        form.setCalculated("UNDERPAID", required - used, q);
        if (required > used)
            open.push_back({q, dueDate(q), required - used});
    }
    const std::int32_t datePaid = std::int32_t(form.value("DATEPAID"));
    const std::int32_t end =
        datePaid > 0 && datePaid < dayNumber(2003, 4, 15) ? datePaid : dayNumber(2003, 4, 15);
    for (; next < paid.size() && paid[next].day < end; ++next)
        settle(paid[next]);
    for (const Open& o : open)
        rateAmount[o.installment] += o.amount * rateDays(o.since, end);
    std::int64_t total = 0;
    for (int q = 0; q < 4; ++q) {
        const std::int64_t penalty = (rateAmount[q] + 18250) / 36500;
        form.setCalculated("PENALTY", penalty, q);
        total += penalty;
    }
    return total;
}

// Four equal installments, each in time, or none at all.
bool shortMethodAllowed(const PenaltyInputs& in) {
    if (in.estimated == 0)
        return true;
    for (int q = 0; q < 4; ++q) {
        if (in.installments[q] != in.installments[0] || !paidInTime(q, in.paidOn[q]))
            return false;
    }
    return true;
}

std::int64_t ofRate(std::int64_t amount, std::int64_t hundredThousandths) {
    return (amount * hundredThousandths + 50000) / 100000;
}

} // namespace

FormDef form2210Definition() {
    FormDef f;
    f.name = "USF2210";
    f.title = "Form 2210";
    f.longTitle = "Form 2210 - Underpayment of Estimated Tax by Individuals";
    f.category = CAT_FORMS;
    f.fields = {calculated("Needed", FT_CHECK),
                calculated("REGULAR", FT_CHECK), // the short method does not apply
                input("PYTAX"),                  // the tax shown on the 2001 return
                input("PYAGI"),                  // the adjusted gross income of the 2001 return
                input("NOPRIOR", FT_CHECK),      // no 2001 return, or not a 12-month year
                input("L7"),                     // credit for federal tax paid on fuels
                input("L8"),                     // health insurance credit
                input("DATEPAID", FT_DATE),      // when line 19 was paid, if before 4/15/03
                calculated("L2"),
                calculated("L3"),
                calculated("L4"),
                calculated("L5"),
                calculated("L6"),
                calculated("L9"),
                calculated("L10"),
                calculated("L11"),
                calculated("L12"),
                calculated("L13"),
                calculated("L14"),
                calculated("L15"),
                calculated("L16"),
                calculated("L17"),
                calculated("L18"),
                calculated("L19"),
                calculated("L20"),
                calculated("L21"),
                calculated("L22")};
    // Part IV, the regular method, by installment: line 23, what was left unpaid on its due
    // date, and its penalty.
    for (const char* name : {"REQUIRED", "UNDERPAID", "PENALTY"}) {
        FieldDef column = calculated(name);
        column.elements = 4;
        f.fields.push_back(column);
    }
    return f;
}

Penalty estimatedTaxPenalty(ModuleCopy& form, const PenaltyInputs& in) {
    const auto set = [&form](const char* name, std::int64_t value) {
        form.setCalculated(name, value);
        return form.value(name);
    };
    const std::int64_t line2 = set("L2", in.taxAfterCredits);
    const std::int64_t line3 = set("L3", in.otherTaxes);
    const std::int64_t line4 = set("L4", line2 + line3);
    const std::int64_t line5 = set("L5", in.earnedIncomeCredit);
    const std::int64_t line6 = set("L6", in.additionalChildCredit);
    const std::int64_t line9 = set("L9", line5 + line6 + form.value("L7") + form.value("L8"));
    const std::int64_t line10 = set("L10", line4 - line9);
    const std::int64_t line11 = set("L11", (line10 * 90 + 50) / 100);
    const std::int64_t line12 = set("L12", in.withheld);
    const std::int64_t line13 = set("L13", line10 - line12);
    // Line 14: the 2001 tax, 112 % of it above the adjusted gross income limit.
    std::int64_t line15 = line11;
    if (!form.isSet("NOPRIOR")) {
        const std::int64_t limit = in.status == Separate ? dollars(75000) : dollars(150000);
        const std::int64_t prior = std::max<std::int64_t>(0, form.value("PYTAX"));
        const std::int64_t line14 =
            set("L14", form.value("PYAGI") > limit ? (prior * 112 + 50) / 100 : prior);
        line15 = std::min(line11, line14);
    } else {
        set("L14", 0);
    }
    line15 = set("L15", line15);
    const bool allowed = shortMethodAllowed(in);
    set("REGULAR", !allowed && line13 >= dollars(1000) && line15 > line12 + in.estimated);
    const std::int64_t line16 = set("L16", line12);
    const std::int64_t line17 = set("L17", in.estimated);
    const std::int64_t line18 = set("L18", line16 + line17);
    const bool owes = line13 >= dollars(1000) && line15 > line18;
    const std::int64_t line19 = set("L19", owes ? line15 - line18 : 0);
    set("Needed", owes);
    if (!allowed && owes) {
        for (const char* name : {"L20", "L21"})
            set(name, 0);
        return {true, set("L22", regularMethod(form, in, line15))};
    }
    const std::int64_t line20 = set("L20", ofRate(line19, kShortMethodRate));
    std::int64_t line21 = 0;
    const std::int32_t paid = std::int32_t(form.value("DATEPAID"));
    const std::int32_t due = dayNumber(2003, 4, 15);
    if (line19 > 0 && paid > 0 && paid < due)
        line21 = ofRate(line19 * (due - paid), kDailyRate);
    line21 = set("L21", line21);
    return {true, set("L22", std::max<std::int64_t>(0, line20 - line21))};
}

} // namespace qv
