#include "jointseparate.h"

#include "federalreturn.h"
#include "moduleformmanager.h"
#include "tax2002.h"

#include <algorithm>
#include <vector>

namespace qv {
namespace {

// One spouse's return as married filing separately, built from the joint return: own wages
// and self-employment income less half its tax, and half of every other income and adjustment;
// half of the joint itemized deductions when the couple itemizes (one separate filer
// itemizing obliges the other), else the separate standard deduction with this spouse's own
// age and blindness boxes. The taxpayer claims the dependents. The tax is line 42's on the
// separate rates plus this spouse's self-employment tax.
std::int64_t separateTax(const FederalReturn& r, int spouse, std::int64_t sharedIncome) {
    const EarnedIncomes earned = r.earnedOfEach();
    const std::int64_t own = spouse == 0 ? earned.taxpayer : earned.spouse;
    const std::int64_t agi = own + sharedIncome / 2 + (spouse == 0 ? sharedIncome % 2 : 0);
    const char* const age = spouse == 0 ? "TP65" : "SP65";
    const char* const blind = spouse == 0 ? "TPBLIND" : "SPBLIND";
    const int boxes = (r.isSet(age) ? 1 : 0) + (r.isSet(blind) ? 1 : 0);
    const std::int64_t deduction =
        r.itemizing ? (r.value("L38") + (spouse == 0 ? 1 : 0)) / 2
                    : tax2002::standardDeduction(tax2002::Separate, boxes, false, 0);
    const int exemptions = spouse == 0 ? std::max(1, int(r.value("L6d")) - 1) : 1;
    const std::int64_t taxable = std::max<std::int64_t>(
        0, agi - deduction - tax2002::exemptions(tax2002::Separate, exemptions, agi));
    return tax2002::tax(tax2002::Separate, taxable) + r.seTaxOf[spouse];
}

} // namespace

void compareJointAndSeparate(FederalReturn& r) {
    const std::vector<ModuleCopy*> sheets = r.fm.copiesOf("USWJtVsSep");
    if (sheets.empty())
        return;
    // Only a joint return holds both spouses' figures; any other status compares nothing.
    std::int64_t joint = 0, taxpayer = 0, spouse = 0;
    if (r.joint) {
        joint = r.value("L42") + r.value("L56");
        const EarnedIncomes earned = r.earnedOfEach();
        const std::int64_t shared = r.value("L35") - earned.taxpayer - earned.spouse;
        taxpayer = separateTax(r, 0, shared);
        spouse = separateTax(r, 1, shared);
    }
    for (ModuleCopy* sheet : sheets) {
        r.set(sheet, "JOINTTAX", joint, "{0} + {1}",
              "Joint return: Form 1040 line 42 (tax) plus line 56 (self-employment tax).",
              {"L42", "L56"});
        r.set(sheet, "TPSEPTAX", taxpayer, nullptr,
              "Your separate return: your own wages and self-employment income, half of the "
              "other income and adjustments, the separate deduction and rates, your "
              "self-employment tax.");
        r.set(sheet, "SPSEPTAX", spouse, nullptr,
              "Your spouse's separate return, figured the same way.");
        r.set(sheet, "SEPTAX", taxpayer + spouse, "{0} + {1}", "Both separate returns together.",
              {{"TPSEPTAX", sheet}, {"SPSEPTAX", sheet}});
        r.set(sheet, "SAVINGS", taxpayer + spouse - joint, "{0} - {1}",
              "What filing jointly saves: the separate returns' tax less the joint tax.",
              {{"SEPTAX", sheet}, {"JOINTTAX", sheet}});
    }
}

} // namespace qv
