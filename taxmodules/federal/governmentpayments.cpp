#include "governmentpayments.h"

#include "moduleformmanager.h"

#include <algorithm>

namespace qv {
namespace {

constexpr std::int64_t dollars(std::int64_t d) {
    return d * 100;
}

// State and Local Income Tax Refund Worksheet (2002 Form 1040 instructions, line 10): line 1
// the refunds, line 2 the 2001 Schedule A, line 28 (none when the 2001 deductions were not
// itemized), line 3 the 2001 standard deduction, line 4 line 2 less line 3, line 5 the taxable
// part: the smaller of lines 1 and 4. A married filer filing separately whose spouse
// itemized in 2001 had no standard deduction (PYSPITEMIZED).
std::int64_t taxableRefunds(ModuleCopy& w, std::int64_t refunds) {
    w.setCalculated("L1", refunds);
    const std::int64_t itemized = w.value("PYSCHA28");
    const bool noStandard = w.value("PYFS") == 2 && w.isSet("PYSPITEMIZED");
    const std::int64_t standard =
        noStandard ? 0 : standardDeduction2001(int(w.value("PYFS")), int(w.value("PYBOXES")));
    w.setCalculated("L3", itemized > 0 ? standard : 0);
    const std::int64_t l4 = std::max<std::int64_t>(0, itemized - w.value("L3"));
    w.setCalculated("L4", l4);
    w.setCalculated("L5", std::min(refunds, l4));
    return w.value("L5");
}

} // namespace

std::int64_t standardDeduction2001(int status, int boxes) {
    // 2001: $4,550 single, $7,600 joint and widow(er), $3,800 separate, $6,650 head of
    // household; $900 more a box when married, $1,100 when not.
    static constexpr std::int64_t basic[5] = {dollars(4550), dollars(7600), dollars(3800),
                                              dollars(6650), dollars(7600)};
    const int s = std::clamp(status, 0, 4);
    const bool married = s == 1 || s == 2 || s == 4;
    return basic[s] + std::clamp(boxes, 0, 4) * (married ? dollars(900) : dollars(1100));
}

GovernmentPayments governmentPayments(ModuleFormManager& fm) {
    GovernmentPayments g;
    for (ModuleCopy* c : fm.copiesOf("USD1099G")) {
        g.any = true;
        g.unemployment += c->value("UNEMP");
        g.refunds += c->value("STREFUND");
        g.withheld += c->value("FEDWH");
    }
    // Without the worksheet the refunds count in full: the deductions of 2001 are unknown.
    ModuleCopy* w = fm.firstCopy("USWSTREFUND");
    g.taxableRefunds = w ? taxableRefunds(*w, g.refunds) : g.refunds;
    return g;
}

} // namespace qv
