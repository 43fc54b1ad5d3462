#include "ilnonresident.h"

#include "ilrules.h"
#include "moduleformmanager.h"

#include <quorva/field.h>
#include <quorva/formcopy.h>

#include <string>

namespace qv {
namespace {

using namespace ilrules;

// A money line of the federal Form 1040; 0 when the federal return lacks it.
std::int64_t federalLine(CFormManager* federal, const char* name) {
    const int form = federal->FindForm("USF1040");
    CFormCopy* copy = form ? federal->GetFormCopy(form, 1) : nullptr;
    const int number = copy ? federal->FindField(form, name, 0) : 0;
    CField* field = number ? copy->GetField(number) : nullptr;
    return field ? field->GetMoney() : 0;
}

std::string a(const char* key) {
    return std::string(key) + "A";
}
std::string b(const char* key) {
    return std::string(key) + "B";
}

// Column A of the income lines and the adjustments comes from Form 1040; column B of the
// total income is the sum of the Illinois portions above it.
void fillIncomeLines(ModuleCopy& nr, CFormManager* federal) {
    std::int64_t totalB = 0;
    for (const NonresidentLine& line : nonresidentLines()) {
        if (line.federalLine)
            nr.setCalculated(a(line.key), federalLine(federal, line.federalLine));
        if (line.columnB == NonresidentLine::IncomeB)
            totalB += nr.value(b(line.key));
    }
    nr.setCalculated("TOTINCB", totalB);
    nr.setCalculated("AGIB", nr.value("TOTINCB") - nr.value("ADJUSTB"));
}

} // namespace

const std::vector<NonresidentLine>& nonresidentLines() {
    using L = NonresidentLine;
    static const std::vector<NonresidentLine> lines = {
        {"WAGES", "L7", L::IncomeB},      {"INTEREST", "L8a", L::IncomeB},
        {"DIVIDENDS", "L9", L::IncomeB},  {"REFUNDS", "L10", L::IncomeB},
        {"ALIMONY", "L11", L::IncomeB},   {"BUSINESS", "L12", L::IncomeB},
        {"CAPGAIN", "L13", L::IncomeB},   {"OTHGAINS", "L14", L::IncomeB},
        {"IRA", "L15b", L::IncomeB},      {"PENSIONS", "L16b", L::IncomeB},
        {"RENTS", "L17", L::IncomeB},     {"FARM", "L18", L::IncomeB},
        {"UNEMP", "L19", L::IncomeB},     {"SOCSEC", "L20b", L::IncomeB},
        {"OTHERINC", "L21", L::IncomeB},  {"TOTINC", "L22", L::WorkedOutB},
        {"ADJUST", "L34", L::EnteredB},   {"AGI", "L35", L::WorkedOutB},
        {"ADD", nullptr, L::EnteredB},    {"SUB", nullptr, L::EnteredB},
        {"BASE", nullptr, L::WorkedOutB},
    };
    return lines;
}

NonresidentResult calculateScheduleNR(ModuleFormManager& fm, ModuleCopy& il) {
    NonresidentResult result;
    ModuleCopy* nr = fm.firstCopy("ILSchNR");
    CFormManager* federal = fm.federal();
    if (!nr || !federal)
        return result;
    result.filed = true;
    result.nonresident = nr->value("RESIDENCY") == 1;
    fillIncomeLines(*nr, federal);
    // Column A of the Illinois lines is the full-year figure of Form IL-1040.
    nr->setCalculated("ADDA", il.value("TOTALADD"));
    nr->setCalculated("SUBA", il.value("TOTALSUB"));
    nr->setCalculated("BASEA", il.value("BASEINCOME"));
    nr->setCalculated("BASEB", nr->value("AGIB") + nr->value("ADDB") - nr->value("SUBB"));
    result.baseIncome = nr->value("BASEB");
    // The exemption allowance is prorated by Illinois's share of the base income.
    const std::int64_t share = shareThousandths(result.baseIncome, nr->value("BASEA"));
    nr->setCalculatedReal("SHARE", double(share) / 1000.0);
    nr->setCalculated("EXEMPTALLOW", il.value("EXEMPTALLOW"));
    nr->setCalculated("ILEXEMPT", applyShare(nr->value("EXEMPTALLOW"), share));
    nr->setCalculated("NETINCOME",
                      std::max<std::int64_t>(0, result.baseIncome - nr->value("ILEXEMPT")));
    nr->setCalculated("TAX", percentOf(nr->value("NETINCOME"), 3));
    result.netIncome = nr->value("NETINCOME");
    result.tax = nr->value("TAX");
    return result;
}

} // namespace qv
