#pragma once

#include "businessproperty.h"
#include "governmentpayments.h"
#include "personalcredits.h"
#include "rentalsandfarms.h"
#include "retirementincome.h"
#include "socialsecurity.h"
#include "tax2002.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace qv {

class ModuleCopy;
class ModuleFormManager;

constexpr std::int64_t dollars(std::int64_t d) {
    return d * 100;
}

// Cents times a rate in tenths of a percent, rounded half up.
constexpr std::int64_t percentOf(std::int64_t amount, int tenths) {
    return (amount * tenths + (amount >= 0 ? 500 : -500)) / 1000;
}

// The year of a day number, 0 for none.
int birthYear(std::int32_t day);

// Schedule D's sales by term, as capitalGains() sums them.
struct CapitalGains {
    std::int64_t shortSales = 0, shortGain = 0, longSales = 0, longGain = 0;
    std::int64_t rate28 = 0, fiveYear = 0;
    bool any = false;
};

// The 2002 Form 1040 while it is calculated: the filer's facts and what one form section
// hands to the next beside the lines themselves. A calculated line the user has overridden
// keeps the user's amount, and the lines below it build on that amount: every section reads a
// line back from the form (line(), value()) rather than keeping what it computed.
struct FederalReturn final {
    FederalReturn(ModuleFormManager& manager, ModuleCopy& form1040);

    // A line or entry a calculated line is made from: a Form 1040 field by default.
    struct From {
        From(const char* line) : name(line) {}
        // A field of another form's copy; left out when there is no copy.
        From(const char* field, ModuleCopy* of, int index = 0)
            : name(field), copy(of), element(index), otherForm(true) {}
        const char* name;
        ModuleCopy* copy = nullptr;
        int element = 0;
        bool otherForm = false;
    };
    // Sets a Form 1040 line and answers what the line holds.
    std::int64_t line(const char* name, std::int64_t value);
    // The same, recording how the line was made for "Why this amount?": the formula over
    // `inputs` ({0}, {1}, ... in order; null: their sum) and the instruction it follows.
    std::int64_t line(const char* name, std::int64_t value, const char* formula, const char* rule,
                      std::initializer_list<From> inputs = {});
    // The same for a line of another form's copy; without the copy the value passes through.
    std::int64_t set(ModuleCopy* copy, const char* name, std::int64_t value, const char* formula,
                     const char* rule, std::initializer_list<From> inputs = {});
    // Records how a line already set was made (on `copy`, the Form 1040 when null), for
    // lines whose value comes from a step of its own.
    void explain(const char* name, const char* formula, const char* rule,
                 std::initializer_list<From> inputs = {}, ModuleCopy* copy = nullptr);
    // Each copy of `form` as an input: its field `name`.
    void fromEach(const char* form, const char* name);
    // A further input of the line recorded last, and text added to its rule.
    void from(ModuleCopy& copy, const char* name, int element = 0);
    void detail(std::string text);
    // The same on another form's copy; without the copy the value passes through.
    static std::int64_t set(ModuleCopy* copy, const char* name, std::int64_t value);
    // A line whose statements are not in the return keeps the amount typed on it.
    std::int64_t fromStatements(const char* name, bool any, std::int64_t value);
    std::int64_t value(const char* name) const;
    bool isSet(const char* name) const;
    // The sum of Form 1040 lines as they stand.
    std::int64_t sumOf(std::initializer_list<const char*> names) const;
    // Each spouse's earned income for Form 2441: own wages and self-employment income less
    // half the self-employment tax.
    EarnedIncomes earnedOfEach() const;

    ModuleFormManager& fm;
    ModuleCopy& f;

    tax2002::FilingStatus status = tax2002::Single;
    bool joint = false;
    bool dependent = false; // someone can claim the filer
    int tpBorn = 0;         // birth years, 0 unknown
    int spBorn = 0;

    std::vector<ModuleCopy*> dependents;
    int creditChildren = 0; // the child tax credit's qualifying children
    int eicChildren = 0;    // the earned income credit's qualifying children
    int careChildren = 0;   // under 13 and in the home more than half the year (Form 2441)

    // Forms W-2; [0] the taxpayer's, [1] the spouse's.
    bool haveW2 = false;
    std::int64_t withheld = 0;
    std::int64_t ssWages[2] = {0, 0};
    std::int64_t wagesOf[2] = {0, 0};
    std::int64_t ssMedicareWithheld = 0;
    std::int64_t careBenefits = 0; // box 10, dependent care benefits

    bool haveInterestOrDividends = false;
    // Forms 1099-DIV: box 2a, capital gain distributions, and the parts of it that are 28 %
    // rate gain (2b), qualified 5-year gain (2c) and unrecaptured section 1250 gain (2d).
    std::int64_t distributions = 0;
    std::int64_t distributed28 = 0;
    std::int64_t distributedFiveYear = 0;
    std::int64_t distributed1250 = 0;

    bool haveBusiness = false;
    RentalsAndFarms rentals;
    std::int64_t selfEmployed[2] = {0, 0}; // Schedules C and F
    std::int64_t seTax = 0;
    std::int64_t seTaxOf[2] = {0, 0};
    std::int64_t seEarnings = 0; // Schedule SE, line 4 of the spouses who owe the tax

    ModuleCopy* schD = nullptr;
    CapitalGains gains;
    BusinessPropertySales property;
    std::int64_t d7 = 0, d15 = 0, d16 = 0, d17 = 0; // Schedule D lines

    GovernmentPayments government;
    RetirementIncome retirement;
    SocialSecurityBenefits benefits;
    // Lines 23 and 27 through 33a, the adjustments every worksheet subtracts.
    std::int64_t otherAdjustments = 0;
    // Lines 7 through 21 but 20b.
    std::int64_t incomeBeforeBenefits = 0;

    ModuleCopy* schA = nullptr;
    bool itemizing = false;
    std::int64_t unrecaptured1250 = 0; // Schedule D Tax Worksheet inputs
    std::int64_t fiveYearGain = 0;

    std::int64_t childCredit = 0; // before the tax limit of line 50
    ModuleCopy* estimates = nullptr;
};

} // namespace qv
