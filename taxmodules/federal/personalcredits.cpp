#include "personalcredits.h"

#include "modulecopy.h"

#include <algorithm>

namespace qv {
namespace {

using namespace tax2002;

constexpr std::int64_t dollars(std::int64_t d) {
    return d * 100;
}

std::int64_t nonNegative(std::int64_t amount) {
    return std::max<std::int64_t>(0, amount);
}

// Form 2441, line 8: the decimal in hundredths.
int careRate(std::int64_t line36) {
    if (line36 <= dollars(10000))
        return 30;
    const std::int64_t steps = (line36 - dollars(10000) + dollars(2000) - 1) / dollars(2000);
    return int(std::max<std::int64_t>(20, 30 - steps));
}

// Form 8880, line 9: the decimal in hundredths for line 36 and the filing status.
int savingsRate(FilingStatus status, std::int64_t line36) {
    // Upper ends of the 50 %, 20 % and 10 % bands.
    std::int64_t tops[3] = {dollars(15000), dollars(16250), dollars(25000)};
    if (status == Joint) {
        tops[0] = dollars(30000);
        tops[1] = dollars(32500);
        tops[2] = dollars(50000);
    } else if (status == HeadOfHousehold) {
        tops[0] = dollars(22500);
        tops[1] = dollars(24375);
        tops[2] = dollars(37500);
    }
    static constexpr int kRates[3] = {50, 20, 10};
    for (int i = 0; i < 3; ++i) {
        if (line36 <= tops[i])
            return kRates[i];
    }
    return 0;
}

std::int64_t hundredths(std::int64_t amount, int rate) {
    return (amount * rate + 50) / 100;
}

// Line 2 (the persons cared for): entered, or the dependents under 13 for part of the year.
std::int64_t qualifyingPersons(ModuleCopy& form, int qualifyingChildren) {
    const std::int64_t entered = form.value("PERSONS");
    return entered > 0 ? entered : qualifyingChildren;
}

std::int64_t expenseLimit(std::int64_t persons) {
    return persons <= 0 ? 0 : persons >= 2 ? dollars(4800) : dollars(2400);
}

} // namespace

std::int64_t dependentCareBenefits(ModuleCopy& form, FilingStatus status,
                                   const EarnedIncomes& earned, int qualifyingChildren,
                                   std::int64_t benefits) {
    const auto set = [&form](const char* name, std::int64_t value) {
        form.setCalculated(name, value);
        return form.value(name);
    };
    const bool joint = status == Joint;
    const std::int64_t l12 = set("L12", benefits);
    const std::int64_t l15 = set("L15", nonNegative(l12 - nonNegative(form.value("L14"))));
    const std::int64_t l16 = set("L16", form.value("EXPENSES"));
    const std::int64_t l17 = set("L17", std::min(l15, l16));
    const std::int64_t l18 = set("L18", nonNegative(earned.taxpayer));
    const std::int64_t l19 = set("L19", joint ? nonNegative(earned.spouse) : l18);
    const std::int64_t l20 = set("L20", std::min({l17, l18, l19}));
    const std::int64_t l21 = set("L21", status == Separate ? dollars(2500) : dollars(5000));
    const std::int64_t l22 = set("L22", std::min(l20, l21));
    const std::int64_t l23 = set("L23", nonNegative(l15 - l22));
    // Lines 24-26: what of the credit's dollar limit the excluded benefits leave.
    const std::int64_t l24 = set("L24", expenseLimit(qualifyingPersons(form, qualifyingChildren)));
    const std::int64_t l25 = set("L25", l22);
    set("L26", nonNegative(l24 - l25));
    return l23;
}

std::int64_t childCareCredit(ModuleCopy& form, FilingStatus status, const EarnedIncomes& earned,
                             int qualifyingChildren, std::int64_t line36, std::int64_t taxLimit) {
    const std::int64_t persons = qualifyingPersons(form, qualifyingChildren);
    const std::int64_t excluded = nonNegative(form.value("L25"));
    form.setCalculated("L3", std::min(nonNegative(form.value("EXPENSES") - excluded),
                                      nonNegative(expenseLimit(persons) - excluded)));
    const std::int64_t l3 = form.value("L3");
    // Lines 4 and 5: earned income; a student or disabled spouse is deemed to earn $200
    // ($400) for each month.
    const std::int64_t deemed = persons >= 2 ? dollars(400) : dollars(200);
    const bool joint = status == Joint;
    const std::int64_t l4 =
        std::max(nonNegative(earned.taxpayer), deemed * form.value("TPSTUDENTMONTHS"));
    const std::int64_t l5 =
        joint ? std::max(nonNegative(earned.spouse), deemed * form.value("SPSTUDENTMONTHS")) : l4;
    form.setCalculated("L4", l4);
    form.setCalculated("L5", joint ? l5 : 0); // only a joint return fills line 5
    const std::int64_t l6 = std::min({l3, l4, l5});
    form.setCalculated("L6", l6);
    form.setCalculated("L7", line36);
    const int rate = careRate(line36);
    form.setCalculated("RATE", rate);
    form.setCalculated("L9", status == Separate ? 0 : hundredths(l6, rate));
    form.setCalculated("L10", nonNegative(taxLimit));
    form.setCalculated("L11", std::min(form.value("L9"), form.value("L10")));
    return form.value("L11");
}

std::int64_t retirementSavingsCredit(ModuleCopy& form, FilingStatus status, bool dependent,
                                     int tpBorn, int spBorn, std::int64_t iraTaxpayer,
                                     std::int64_t iraSpouse, std::int64_t line36,
                                     std::int64_t taxLimit) {
    const bool joint = status == Joint;
    std::int64_t total = 0;
    for (int who = 0; who < 2; ++who) {
        const bool spouse = who == 1;
        const int born = spouse ? spBorn : tpBorn;
        const bool eligible = (!spouse || joint) && !dependent && born > 0 && born < 1985 &&
                              !form.isSet(spouse ? "SPSTUDENT" : "TPSTUDENT");
        // Lines 1-6 for this person (element 0 the taxpayer, 1 the spouse).
        const std::int64_t l3 = (spouse ? iraSpouse : iraTaxpayer) + form.value("DEFERRALS", who);
        form.setCalculated("L3", l3, who);
        const std::int64_t l6 =
            eligible ? std::min(nonNegative(l3 - form.value("DISTRIB", who)), dollars(2000)) : 0;
        form.setCalculated("L6", l6, who);
        total += form.value("L6", who);
    }
    form.setCalculated("L7", total);
    form.setCalculated("L8", line36);
    const int rate = savingsRate(status, line36);
    form.setCalculated("RATE", rate);
    form.setCalculated("L10", hundredths(total, rate));
    form.setCalculated("L13", nonNegative(taxLimit));
    form.setCalculated("L14", std::min(form.value("L10"), form.value("L13")));
    return form.value("L14");
}

} // namespace qv
