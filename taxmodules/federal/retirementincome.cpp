#include "retirementincome.h"

#include "moduleformmanager.h"

#include <quorva/field.h>

#include <algorithm>

namespace qv {
namespace {

bool entered(ModuleCopy& copy, const char* name) {
    ModuleField* f = copy.field(name);
    return f && (f->flags() & FF_HASVALUE) != 0;
}

ModuleCopy* worksheetOf(ModuleFormManager& fm, ModuleCopy& parent) {
    for (ModuleCopy* w : fm.copiesOf("USWSGR"))
        if (w->parentForm() == parent.def().name && w->parentNumber() == parent.copyNumber())
            return w;
    return nullptr;
}

// Simplified Method Worksheet (2002 Form 1040 instructions, lines 16a and 16b): line 1 the
// payments of the year, line 2 the cost in the plan (L2), line 3 the Table 1 or 2 number
// (L3), line 4 the cost recovered per month, line 5 that times the months paid this year
// (MONTHS), line 6 what was recovered tax free before (PRIORREC), line 7 the cost left, line 8
// the smaller of lines 5 and 7, line 9 the taxable amount.
std::int64_t simplifiedMethod(ModuleCopy& w, std::int64_t payments) {
    w.setCalculated("L1", payments);
    const std::int64_t divisor = w.value("L3");
    const std::int64_t perMonth = divisor > 0 ? w.value("L2") / divisor : 0;
    w.setCalculated("L4", perMonth);
    const std::int64_t l5 = perMonth * w.value("MONTHS");
    w.setCalculated("L5", l5);
    const std::int64_t l7 = std::max<std::int64_t>(0, w.value("L2") - w.value("PRIORREC"));
    w.setCalculated("L7", l7);
    const std::int64_t l8 = std::min(l5, l7);
    w.setCalculated("L8", l8);
    w.setCalculated("L9", std::max<std::int64_t>(0, payments - l8));
    return w.value("L9");
}

} // namespace

RetirementIncome retirementIncome(ModuleFormManager& fm) {
    RetirementIncome r;
    // Form 1099-R: box 2a is the taxable amount; when the payer left it blank, the Simplified
    // Method Worksheet figures it, and without one the whole distribution is taxable (an IRA
    // without nondeductible contributions). A direct rollover (code G) is not taxed.
    for (ModuleCopy* c : fm.copiesOf("USD1099R")) {
        r.any = true;
        const std::int64_t gross = c->value("GROSS");
        std::int64_t taxable = gross;
        if (c->text("DISTCODE").find_first_of("Gg") != std::string::npos)
            taxable = 0;
        else if (entered(*c, "TAXABLE"))
            taxable = c->value("TAXABLE");
        else if (ModuleCopy* w = worksheetOf(fm, *c))
            taxable = simplifiedMethod(*w, gross);
        if (c->text("DISTCODE").find('1') != std::string::npos)
            r.earlyDistributions += taxable;
        if (c->isSet("IRA")) {
            r.iraGross += gross;
            r.iraTaxable += taxable;
        } else {
            r.pensionGross += gross;
            r.pensionTaxable += taxable;
        }
        r.withheld += c->value("FEDWH");
    }
    // Form RRB-1099-R: the non-social security equivalent benefit is a pension (line 16a);
    // the employee's contributions come back tax free through the Simplified Method.
    for (ModuleCopy* c : fm.copiesOf("USDRRB1099R")) {
        r.any = true;
        const std::int64_t gross = c->value("GROSS");
        ModuleCopy* w = worksheetOf(fm, *c);
        r.pensionGross += gross;
        r.pensionTaxable += w ? simplifiedMethod(*w, gross) : gross;
        r.withheld += c->value("FEDWH");
    }
    return r;
}

} // namespace qv
