#pragma once

#include "moduledef.h"
#include "tax2002.h"

#include <cstdint>

namespace qv {

// The parts of taxable income by the rate that taxes them under the 2002 maximum capital-gain
// rates, and the resulting tax. `ordinary` is taxed at the regular rates (Tax Table or rate
// schedule); each other part at its own rate, rounded to the cent.
struct CapitalGainTaxParts {
    std::int64_t ordinary = 0;
    std::int64_t ordinaryTax = 0;
    std::int64_t atEight = 0, atTen = 0, atTwenty = 0, atTwentyFive = 0, atTwentyEight = 0;
    std::int64_t regularTax = 0; // the tax on all of taxable income at the regular rates
    std::int64_t tax = 0;        // the smaller of the rate parts' sum and the regular tax
};

// Schedule D, Part IV and the Schedule D Tax Worksheet in one: of the net capital gain
// (`netGain`, the smaller of Schedule D lines 16 and 17) the 28 % rate gain and the
// unrecaptured section 1250 gain are set apart; the rest (the adjusted net capital gain) is
// taxed at 8 % (qualified 5-year gain) and 10 % inside the 15 % bracket and 20 % above it. The
// unrecaptured section 1250 gain, up to the whole net capital gain, is taxed at 25 % where it
// lies above the part of taxable income the regular rates already take; what remains of
// taxable income is taxed at 28 %.
CapitalGainTaxParts capitalGainTaxParts(tax2002::FilingStatus status, std::int64_t taxableIncome,
                                        std::int64_t netGain, std::int64_t rate28Gain,
                                        std::int64_t unrecaptured1250, std::int64_t fiveYearGain);

} // namespace qv

namespace qv {

class ModuleCopy;

// What Schedule D's tax computation takes from the return.
struct ScheduleDTaxInputs {
    tax2002::FilingStatus status = tax2002::Single;
    std::int64_t taxableIncome = 0; // Form 1040, line 41
    std::int64_t line7 = 0, line15 = 0, line16 = 0, line17 = 0;
    std::int64_t unrecaptured1250 = 0; // Unrecaptured Section 1250 Gain Worksheet, line 13
    std::int64_t fiveYearGain = 0;     // Qualified 5-Year Gain Worksheet
    std::int64_t electedGain = 0;      // Form 4952, line 4e: taxed at the regular rates
};

FormDef scheduleDTaxWorksheetDefinition();

// Form 1040, line 42 for a return with Schedule D: with both lines 16 and 17 gains and
// taxable income, Part IV (lines 19-40), or the Schedule D Tax Worksheet when there is 28 %
// rate gain or unrecaptured section 1250 gain; otherwise the regular tax. A net short-term
// loss reduces first the 28 % rate gain and then, with any loss in column (g), the
// unrecaptured section 1250 gain (worksheet lines 14-17). Either form may be missing.
std::int64_t scheduleDTax(ModuleCopy* schD, ModuleCopy* worksheet, const ScheduleDTaxInputs& in);

} // namespace qv
