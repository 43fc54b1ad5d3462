#include "ilcredits.h"

#include "ilrules.h"
#include "moduleformmanager.h"
#include "moduletext.h"

#include <algorithm>

namespace qv {
namespace {

using namespace ilrules;

// Qualified K-12 expenses of every student copy: tuition, book fees and lab fees.
std::int64_t educationExpenses(ModuleFormManager& fm) {
    std::int64_t total = 0;
    for (ModuleCopy* copy : fm.copiesOf("ILK12Exp")) {
        std::int64_t paid = 0;
        for (const char* name : {"TUITION", "BOOKFEES", "LABFEES"})
            paid += std::max<std::int64_t>(0, copy->value(name));
        copy->setCalculated("TOTAL", paid);
        total += copy->value("TOTAL");
    }
    return total;
}

struct IcrLines {
    std::int64_t available = 0;
    std::int64_t netPropertyTax = 0;
    std::int64_t propertyTax5 = 0;
    std::int64_t propertyCredit = 0;
    std::int64_t remaining = 0;
    std::int64_t expenses = 0;
    std::int64_t over = 0;
    std::int64_t expenses25 = 0;
    std::int64_t educationCredit = 0;
};

IcrLines icrLines(ModuleCopy* icr, std::int64_t available, std::int64_t expenses,
                  bool nonresident) {
    IcrLines l;
    l.available = available;
    l.expenses = expenses;
    if (icr) {
        l.netPropertyTax =
            std::max<std::int64_t>(0, icr->value("PROPTAX") - icr->value("BUSPORTION"));
        l.propertyTax5 = percentOf(l.netPropertyTax, 5);
    }
    l.propertyCredit = nonresident ? 0 : std::min(available, l.propertyTax5);
    l.remaining = available - l.propertyCredit;
    l.over = std::max<std::int64_t>(0, expenses - dollars(250));
    l.expenses25 = percentOf(l.over, 25);
    l.educationCredit = nonresident ? 0 : std::min({l.expenses25, dollars(500), l.remaining});
    return l;
}

} // namespace

std::int64_t calculateScheduleCR(ModuleFormManager& fm, std::int64_t tax, std::int64_t baseIncome,
                                 bool nonresident) {
    std::int64_t total = 0;
    for (ModuleCopy* cr : fm.copiesOf("ILSchCR")) {
        cr->setCalculated("BASEINCOME", baseIncome);
        const std::int64_t ratio = shareThousandths(cr->value("INCOMEBOTH"), baseIncome);
        cr->setCalculatedReal("RATIO", double(ratio) / 1000.0);
        cr->setCalculated("ILTAX", tax);
        cr->setCalculated("LIMIT", applyShare(tax, ratio));
        // Tax paid to Illinois itself is a payment on IL-1040, never a credit here.
        const bool illinois = sameName(cr->text("STATE"), "IL");
        const std::int64_t paid = std::max<std::int64_t>(0, cr->value("OTHERTAX"));
        cr->setCalculated("CREDIT",
                          nonresident || illinois ? 0 : std::min(paid, cr->value("LIMIT")));
        total += cr->value("CREDIT");
    }
    return std::clamp<std::int64_t>(total, 0, std::max<std::int64_t>(0, tax));
}

std::int64_t calculateScheduleICR(ModuleFormManager& fm, std::int64_t tax, std::int64_t crCredit,
                                  bool nonresident) {
    ModuleCopy* icr = fm.firstCopy("ILSchICR");
    const std::int64_t available = std::max<std::int64_t>(0, tax - crCredit);
    const IcrLines l = icrLines(icr, available, educationExpenses(fm), nonresident);
    if (icr) {
        icr->setCalculated("TAXLINE", tax);
        icr->setCalculated("CRCREDIT", crCredit);
        icr->setCalculated("AVAILABLE", l.available);
        icr->setCalculated("NETPROPTAX", l.netPropertyTax);
        icr->setCalculated("PROPTAX5", l.propertyTax5);
        icr->setCalculated("PROPCREDIT", l.propertyCredit);
        icr->setCalculated("REMAINING", l.remaining);
        icr->setCalculated("EDUEXP", l.expenses);
        icr->setCalculated("EDUOVER", l.over);
        icr->setCalculated("EDU25", l.expenses25);
        icr->setCalculated("EDUCREDIT", l.educationCredit);
        icr->setCalculated("TOTALCREDIT", l.propertyCredit + l.educationCredit);
        return icr->value("TOTALCREDIT");
    }
    return l.propertyCredit + l.educationCredit;
}

} // namespace qv
