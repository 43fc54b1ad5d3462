#include "ilcalculation.h"

#include "ilcredits.h"
#include "ilnonresident.h"
#include "ilrules.h"

#include "moduleformmanager.h"
#include "moduletext.h"

#include <quorva/field.h>
#include <quorva/formcopy.h>

#include <algorithm>

namespace qv {
namespace {

using namespace ilrules;

// Illinois income tax withheld: box 17 of every federal W-2 whose state is Illinois.
std::int64_t illinoisWithholding(CFormManager* federal) {
    const int form = federal->FindForm("USDW2");
    const int stateField = federal->FindField(form, "STATE", 0);
    const int withheldField = federal->FindField(form, "STWH", 0);
    std::int64_t total = 0;
    for (int ordinal = 1; ordinal <= federal->GetCopyCount(form); ++ordinal) {
        CFormCopy* w2 = federal->GetFormCopy(form, ordinal);
        CField* state = w2 ? w2->GetField(stateField) : nullptr;
        CField* withheld = w2 ? w2->GetField(withheldField) : nullptr;
        char code[QV_NAME_SIZE] = "";
        if (state && withheld && state->GetText(code, sizeof code) > 0 && sameName(code, "IL"))
            total += withheld->GetMoney();
    }
    return total;
}

// Form IL-1040, lines 1 to 9 (2002): federal adjusted gross income (Form 1040, line 35) plus
// the federally tax-exempt interest and dividends (line 8b) and the other additions of
// Schedule M, less the social security benefits and retirement plan income included in it
// (lines 15b, 16b and 20b), the state income tax refund included in it (line 10) and the
// other subtractions of Schedule M.
std::int64_t baseIncome(ModuleCopy& il, CFormManager* federal) {
    const auto from = [&](const char* name, std::int64_t value) {
        il.setCalculated(name, value);
        return il.value(name);
    };
    const std::int64_t agi = from("FEDAGI", federal->GetFieldValue("FedAGI"));
    const std::int64_t exempt = from("EXEMPTINT", federal->GetFieldValue("FedExemptInterest"));
    const std::int64_t additions = from("TOTALADD", exempt + il.value("ADDITIONS"));
    const std::int64_t retirement = from(
        "RETIREMENT", std::max<std::int64_t>(0, federal->GetFieldValue("FedIraTaxable") +
                                                    federal->GetFieldValue("FedPensionTaxable") +
                                                    federal->GetFieldValue("FedBenefitsTaxable")));
    const std::int64_t refund =
        from("STATEREFUND", std::max<std::int64_t>(0, federal->GetFieldValue("FedStateRefund")));
    const std::int64_t subtractions =
        from("TOTALSUB", retirement + refund + il.value("SUBTRACTIONS"));
    return from("BASEINCOME", std::max<std::int64_t>(0, agi + additions - subtractions));
}

// Line 5: $2,000 per exemption of the federal return, $1,000 more for each box of 65 or
// older and of legal blindness (the spouse's on a joint return).
std::int64_t exemptionAllowance(ModuleCopy& il, CFormManager* federal) {
    const bool joint = federal->GetFieldValue("FS") == 1;
    il.setCalculated("EXEMPTCOUNT", federal->GetFieldValue("FedExemptions"));
    il.setCalculated(
        "AGEBLINDCOUNT",
        federal->GetFieldFlag("TP65") + federal->GetFieldFlag("TPBLIND") +
            (joint ? federal->GetFieldFlag("SP65") + federal->GetFieldFlag("SPBLIND") : 0));
    il.setCalculated("EXEMPTALLOW", dollars(2000) * il.value("EXEMPTCOUNT") +
                                        dollars(1000) * il.value("AGEBLINDCOUNT"));
    return il.value("EXEMPTALLOW");
}

} // namespace

void calculateIllinois(ModuleFormManager& fm) {
    ModuleCopy* il = fm.firstCopy("IL1040");
    ModuleCopy* summary = fm.firstCopy("ILSummary");
    CFormManager* federal = fm.federal();
    if (!il || !summary || !federal)
        return;
    const auto line = [il](const char* name, std::int64_t value) {
        il->setCalculated(name, value);
        return il->value(name);
    };
    // Lines 1 to 5c are figured as for a full-year resident, also when Schedule NR is filed.
    const std::int64_t base = baseIncome(*il, federal);
    const std::int64_t allowance = exemptionAllowance(*il, federal);
    // Line 6, net income, and line 7, the tax at 3 % to the cent: a nonresident or part-year
    // resident takes both from Schedule NR.
    const NonresidentResult nr = calculateScheduleNR(fm, *il);
    const std::int64_t net =
        line("NETINCOME", nr.filed ? nr.netIncome : std::max<std::int64_t>(0, base - allowance));
    const std::int64_t tax = line("TAX", nr.filed ? nr.tax : percentOf(net, 3));
    // Credits: Schedule CR first, then Schedule ICR on what tax is left; together never more
    // than the tax.
    const std::int64_t illinoisBase = nr.filed ? nr.baseIncome : base;
    const std::int64_t cr =
        line("CRCREDIT", calculateScheduleCR(fm, tax, illinoisBase, nr.nonresident));
    const std::int64_t icr = line("ICRCREDIT", calculateScheduleICR(fm, tax, cr, nr.nonresident));
    const std::int64_t credits = line("TOTALCREDITS", std::clamp<std::int64_t>(cr + icr, 0, tax));
    const std::int64_t totalTax = line("TOTALTAX", tax - credits);
    const std::int64_t withheld = line("WITHHOLDING", illinoisWithholding(federal));
    const std::int64_t payments = line("PAYMENTS", withheld + il->value("ESTPAY"));

    summary->setCalculated("TAX", totalTax);
    summary->setCalculated("PAYMENTS", payments);
    summary->setCalculated("RefundOwe", payments - totalTax);
}

} // namespace qv
