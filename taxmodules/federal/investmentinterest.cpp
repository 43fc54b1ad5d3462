#include "investmentinterest.h"

#include "modulecopy.h"

#include <algorithm>

namespace qv {
namespace {

std::int64_t nonNegative(std::int64_t amount) {
    return std::max<std::int64_t>(0, amount);
}

} // namespace

FormDef form4952Definition() {
    FormDef f;
    f.name = "USF4952";
    f.title = "Form 4952";
    f.longTitle = "Form 4952 - Investment Interest Expense Deduction";
    f.category = CAT_FORMS;
    f.createByDefault = true;
    f.recreatedOnDelete = true;
    f.fields = {calculated("Needed", FT_CHECK),
                input("L1"),  // investment interest expense paid in 2002
                input("L2"),  // disallowed investment interest expense from 2001
                input("L4e"), // net capital gain elected into investment income
                input("L5"),  // investment expenses
                calculated("L3"),
                calculated("L4a"),
                calculated("L4b"),
                calculated("L4c"),
                calculated("L4d"),
                calculated("L4f"),
                calculated("L6"),
                calculated("L7"),
                calculated("L8")};
    return f;
}

std::int64_t electedCapitalGain(ModuleCopy* form, std::int64_t netCapitalGain) {
    if (!form)
        return 0;
    return std::clamp<std::int64_t>(form->value("L4e"), 0, nonNegative(netCapitalGain));
}

std::int64_t investmentInterestDeduction(ModuleCopy& form, const InvestmentIncome& income) {
    const auto set = [&form](const char* name, std::int64_t value) {
        form.setCalculated(name, value);
        return form.value(name);
    };
    const std::int64_t l3 =
        set("L3", nonNegative(form.value("L1")) + nonNegative(form.value("L2")));
    const std::int64_t l4a = set("L4a", nonNegative(income.interestAndDividends));
    const std::int64_t l4b = set("L4b", nonNegative(income.netGain));
    const std::int64_t l4c = set("L4c", std::min(l4b, nonNegative(income.netCapitalGain)));
    const std::int64_t l4d = set("L4d", l4b - l4c);
    const std::int64_t l4e = electedCapitalGain(&form, l4c);
    const std::int64_t l4f = set("L4f", l4a + l4d + l4e);
    const std::int64_t l6 = set("L6", nonNegative(l4f - nonNegative(form.value("L5"))));
    set("L7", nonNegative(l3 - l6));
    const std::int64_t l8 = set("L8", std::min(l3, l6));
    set("Needed", l3 > 0);
    return l8;
}

} // namespace qv
