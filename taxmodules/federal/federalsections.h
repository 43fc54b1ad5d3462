#pragma once

// The sections of the 2002 Form 1040 in the order they are calculated; each reads the lines
// and entries above it and writes its own lines (federalcalculation.cpp runs them).
namespace qv {

struct FederalReturn;

// Lines 6a-6d and the children each credit counts.
void calculateExemptions(FederalReturn& r);
// Line 7 and the withholding of the Forms W-2.
void calculateWages(FederalReturn& r);
// Schedule B: lines 8a and 9.
void calculateInterestAndDividends(FederalReturn& r);
// Schedules C, F and SE: lines 12 and 29.
void calculateSelfEmployment(FederalReturn& r);
// Form 2441, Part III: the taxable dependent care benefits join line 7.
void calculateCareBenefits(FederalReturn& r);
// Schedule D: line 13.
void calculateCapitalGains(FederalReturn& r);
// Lines 10, 14 through 19 and 20a from the statements; the adjustments of lines 23 and 27-33a.
void calculateOtherIncome(FederalReturn& r);
// Lines 24, 20b and 22: the IRA deduction and the taxable benefits, which depend on each other.
void calculateTotalIncome(FederalReturn& r);
// Lines 25, 26, 34 and 35.
void calculateAdjustedGrossIncome(FederalReturn& r);
// Lines 36 through 41: deductions, exemptions and taxable income.
void calculateTaxableIncome(FederalReturn& r);
// Line 42: the tax table or schedules, Schedule D and Form 8615.
void calculateRegularTax(FederalReturn& r);
// Lines 43 and 44: Form 6251.
void calculateMinimumTax(FederalReturn& r);
// Lines 46 through 49: Forms 2441, 8863 and 8880 and Schedule R.
void calculateCredits(FederalReturn& r);
// Lines 50, 54 and 55: the child tax credit and the tax after credits.
void calculateChildTaxCredit(FederalReturn& r);
// Lines 56 and 61.
void calculateTotalTax(FederalReturn& r);
// Lines 62 and 63: withholding and estimated payments.
void calculateWithholding(FederalReturn& r);
// Line 64: the earned income credit.
void calculateEarnedIncomeCredit(FederalReturn& r);
// Lines 65 and 66 and the Form 1040 Supplement's tier 2 excess.
void calculateRefundableCredits(FederalReturn& r);
// Lines 69 through 74: payments, the Form 2210 penalty, refund or amount owed.
void calculateBalance(FederalReturn& r);
// The interview's flags and the combined names.
void calculateInterviewFlags(FederalReturn& r);

} // namespace qv
