#include "capitalgaintax.h"

#include "modulecopy.h"

#include <algorithm>
#include <string>

namespace qv {

using namespace tax2002;

CapitalGainTaxParts capitalGainTaxParts(FilingStatus status, std::int64_t taxableIncome,
                                        std::int64_t netGain, std::int64_t rate28Gain,
                                        std::int64_t unrecaptured1250, std::int64_t fiveYearGain) {
    CapitalGainTaxParts p;
    taxableIncome = std::max<std::int64_t>(0, taxableIncome);
    p.regularTax = tax(status, taxableIncome);
    netGain = std::clamp<std::int64_t>(netGain, 0, taxableIncome);
    rate28Gain = std::clamp<std::int64_t>(rate28Gain, 0, netGain);
    // Worksheet line 28: the smaller of the net capital gain and the 1250 gain. The 28 % group
    // does not cut it down; the 28 % rate takes what is left after the 25 % rate (line 35).
    unrecaptured1250 = std::clamp<std::int64_t>(unrecaptured1250, 0, netGain);
    // The adjusted net capital gain (line 9): what the 8 %, 10 % and 20 % rates can take.
    const std::int64_t adjusted =
        std::max<std::int64_t>(0, netGain - rate28Gain - unrecaptured1250);
    fiveYearGain = std::clamp<std::int64_t>(fiveYearGain, 0, adjusted);
    const std::int64_t top = fifteenPercentTop(status);
    // At the regular rates: taxable income less the net gain, but at least the part of the
    // 15 % bracket that the adjusted net capital gain leaves unused.
    p.ordinary = std::max(taxableIncome - netGain, std::min(top, taxableIncome - adjusted));
    const std::int64_t low = std::clamp<std::int64_t>(top - p.ordinary, 0, adjusted);
    p.atEight = std::min(fiveYearGain, low);
    p.atTen = low - p.atEight;
    p.atTwenty = adjusted - low;
    // The net gain the regular rates already took (line 31) counts against the 25 % gain
    // first.
    const std::int64_t taken = std::max<std::int64_t>(0, p.ordinary + netGain - taxableIncome);
    p.atTwentyFive = std::max<std::int64_t>(0, unrecaptured1250 - taken);
    p.atTwentyEight =
        std::max<std::int64_t>(0, taxableIncome - p.ordinary - adjusted - p.atTwentyFive);
    p.ordinaryTax = tax(status, p.ordinary);
    const auto part = [](std::int64_t amount, int tenths) {
        return (amount * tenths + 500) / 1000;
    };
    const std::int64_t total = p.ordinaryTax + part(p.atEight, 80) + part(p.atTen, 100) +
                               part(p.atTwenty, 200) + part(p.atTwentyFive, 250) +
                               part(p.atTwentyEight, 280);
    p.tax = std::min(total, p.regularTax);
    return p;
}

} // namespace qv

namespace qv {
namespace {

using namespace tax2002;

// Cents times a rate in whole percent, rounded half up.
std::int64_t percent(std::int64_t amount, int rate) {
    return (amount * rate + 50) / 100;
}

// Part IV as the 2002 form lays it out, for gains taxed only at 8, 10 and 20 %.
std::int64_t partIV(ModuleCopy& d, FilingStatus status, std::int64_t line20, std::int64_t line21,
                    std::int64_t line22, std::int64_t fiveYearGain) {
    const auto set = [&d](const char* name, std::int64_t value) {
        d.setCalculated(name, value);
        return d.value(name);
    };
    set("L20", line20);
    set("L21", line21);
    line22 = set("L22", line22); // Form 4952, line 4e
    const std::int64_t line23 = set("L23", std::max<std::int64_t>(0, line21 - line22));
    const std::int64_t line24 = set("L24", std::max<std::int64_t>(0, line20 - line23));
    const std::int64_t line25 = set("L25", tax(status, line24));
    const std::int64_t line26 = set("L26", std::min(line20, fifteenPercentTop(status)));
    std::int64_t line28 = 0, line31 = 0, line33 = 0, line37 = 0;
    if (line26 > line24) {
        set("L27", line24);
        line28 = set("L28", std::max<std::int64_t>(0, line26 - line24));
    } else {
        set("L27", 0);
        set("L28", 0);
    }
    set("L29", fiveYearGain);
    const std::int64_t line30 = set("L30", line28 > 0 ? std::min(line28, fiveYearGain) : 0);
    line31 = set("L31", percent(line30, 8));
    const std::int64_t line32 = set("L32", line28 - line30);
    line33 = set("L33", percent(line32, 10));
    if (line23 != line28) {
        const std::int64_t line34 = set("L34", std::min(line20, line23));
        set("L35", line28);
        const std::int64_t line36 = set("L36", line34 - line28);
        line37 = set("L37", percent(line36, 20));
    } else {
        for (const char* name : {"L34", "L35", "L36", "L37"})
            set(name, 0);
    }
    const std::int64_t line38 = set("L38", line25 + line31 + line33 + line37);
    const std::int64_t line39 = set("L39", tax(status, line20));
    return set("L40", std::min(line38, line39));
}

void clearPartIV(ModuleCopy* d, bool keep22And29And40) {
    if (!d)
        return;
    for (const char* name :
         {"L20", "L21", "L22", "L23", "L24", "L25", "L26", "L27", "L28", "L29", "L30",
          "L31", "L32", "L33", "L34", "L35", "L36", "L37", "L38", "L39", "L40"}) {
        const std::string line(name);
        if (keep22And29And40 && (line == "L22" || line == "L29" || line == "L40"))
            continue;
        d->setCalculated(name, 0);
    }
}

void fillWorksheet(ModuleCopy* w, const CapitalGainTaxParts& p, std::int64_t unrecaptured) {
    if (!w)
        return;
    w->setCalculated("L1250", unrecaptured);
    w->setCalculated("ORDINARY", p.ordinary);
    w->setCalculated("ORDTAX", p.ordinaryTax);
    w->setCalculated("AT8", p.atEight);
    w->setCalculated("AT10", p.atTen);
    w->setCalculated("AT20", p.atTwenty);
    w->setCalculated("AT25", p.atTwentyFive);
    w->setCalculated("AT28", p.atTwentyEight);
    w->setCalculated("REGULAR", p.regularTax);
    w->setCalculated("TAX", p.tax);
}

} // namespace

FormDef scheduleDTaxWorksheetDefinition() {
    FormDef f;
    f.name = "USWDTAX";
    f.title = "Schedule D Tax Worksheet";
    f.longTitle = "Schedule D Tax Worksheet - 28% Rate Gain and Unrecaptured Section 1250 Gain";
    f.category = CAT_WORKSHEETS;
    f.createByDefault = true;
    f.recreatedOnDelete = true;
    f.fields = {calculated("Needed", FT_CHECK)};
    for (const char* name :
         {"L1250", "ORDINARY", "ORDTAX", "AT8", "AT10", "AT20", "AT25", "AT28", "REGULAR", "TAX"})
        f.fields.push_back(calculated(name));
    return f;
}

std::int64_t scheduleDTax(ModuleCopy* schD, ModuleCopy* worksheet, const ScheduleDTaxInputs& in) {
    // Line 24 of the worksheet's netting: the 28 % rate gain after a net short-term loss.
    const std::int64_t netted28 = in.line15 + std::min<std::int64_t>(0, in.line7);
    const std::int64_t rate28 = std::max<std::int64_t>(0, netted28);
    const std::int64_t unrecaptured =
        std::max<std::int64_t>(0, in.unrecaptured1250 - std::max<std::int64_t>(0, -netted28));
    const bool applies = in.line16 > 0 && in.line17 > 0 && in.taxableIncome > 0;
    const bool useWorksheet = applies && (rate28 > 0 || unrecaptured > 0);
    if (schD) {
        schD->setCalculated("L19", applies ? unrecaptured : 0);
        schD->setCalculated("QUAL5YR", in.fiveYearGain);
    }
    if (worksheet)
        worksheet->setCalculated("Needed", useWorksheet);
    if (!applies) {
        clearPartIV(schD, false);
        fillWorksheet(worksheet, {}, 0);
        if (schD)
            schD->setCalculated("TAX", 0);
        return tax(in.status, in.taxableIncome);
    }
    // Part IV line 23 / worksheet line 4: the net capital gain less what Form 4952 line 4e
    // took into investment income.
    const std::int64_t netGain =
        std::max<std::int64_t>(0, std::min(in.line16, in.line17) - in.electedGain);
    const CapitalGainTaxParts parts = capitalGainTaxParts(in.status, in.taxableIncome, netGain,
                                                          rate28, unrecaptured, in.fiveYearGain);
    fillWorksheet(worksheet, useWorksheet ? parts : CapitalGainTaxParts{}, unrecaptured);
    std::int64_t result = parts.tax;
    if (schD && !useWorksheet) {
        result = partIV(*schD, in.status, in.taxableIncome, netGain + in.electedGain,
                        in.electedGain, in.fiveYearGain);
    } else if (schD) {
        clearPartIV(schD, true);
        schD->setCalculated("L22", in.electedGain);
        schD->setCalculated("L29", in.fiveYearGain);
        schD->setCalculated("L40", parts.tax);
        result = schD->value("L40");
    }
    if (schD)
        schD->setCalculated("TAX", result);
    return result;
}

} // namespace qv
