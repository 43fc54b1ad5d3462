#include "federalcalculation.h"

#include "federalkindcalculation.h"
#include "federalreturn.h"
#include "federalsections.h"
#include "jointseparate.h"

#include "moduleformmanager.h"
#include "moduletext.h"

#include <cctype>

namespace qv {
namespace {

std::string joinNames(const std::string& a, const std::string& b) {
    if (a.empty())
        return b;
    return b.empty() ? a : a + " " + b;
}

// "John & Mary Smith" for a couple of one name, "John Smith & Mary Jones" otherwise.
std::string combinedNames(ModuleCopy& f, bool joint) {
    const std::string first = f.text("FNAME");
    const std::string last = f.text("LNAME");
    const std::string spouseFirst = f.text("SPFNAME");
    const std::string spouseLast = f.text("SPLNAME");
    if (!joint || spouseFirst.empty())
        return joinNames(first, last);
    if (spouseLast.empty() || spouseLast == last)
        return joinNames(first + " & " + spouseFirst, last);
    return joinNames(first, last) + " & " + joinNames(spouseFirst, spouseLast);
}

std::string lower(std::string text) {
    for (char& c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// A son, daughter, stepchild, grandchild, adopted or foster child; with `relatives` also a
// brother, sister or their descendant (the earned income credit's wider circle).
bool childRelation(const std::string& relation, bool relatives) {
    const std::string r = lower(relation);
    const auto has = [&r](const char* word) { return r.find(word) != std::string::npos; };
    if (has("mother") || has("father") || has("parent"))
        return false;
    if (has("son") || has("daughter") || has("child") || has("grand") || has("adopted"))
        return true;
    return relatives && (has("brother") || has("sister") || has("niece") || has("nephew"));
}

} // namespace

void calculateExemptions(FederalReturn& r) {
    // Form 1040, lines 6a-6d: yourself (unless someone can claim you), your spouse on a joint
    // return, and one exemption per dependent.
    r.dependents = r.fm.copiesOf("USDDEP");
    const std::int64_t line6c = r.line("L6c", std::int64_t(r.dependents.size()));
    r.explain("L6c", nullptr, "Line 6c: your dependents, one for each dependent listed.");
    r.line("L6d", (r.dependent ? 0 : 1) + (r.joint ? 1 : 0) + line6c, "{0} + yourself and spouse",
           "Line 6d: add the numbers on lines 6a (yourself, unless someone can claim you) and "
           "6b (your spouse, on a joint return) and the dependents on line 6c.",
           {"L6c"});
    // Children for the child tax credit (under 17 at the end of 2002) and for the earned
    // income credit (under 19, living with the taxpayer more than half the year).
    for (ModuleCopy* d : r.dependents) {
        const int born = birthYear(std::int32_t(d->value("DOB")));
        const std::string relation = d->text("RELATION");
        // A brother, sister or their descendant who lived with the filer all year is an
        // eligible foster child, a qualifying child for the child tax credit too.
        const bool fosterChild = d->value("MONTHS") == 12 && childRelation(relation, true);
        const bool creditChild =
            born >= 1986 && born <= 2002 && (childRelation(relation, false) || fosterChild);
        d->setCalculated("CTC", creditChild);
        r.creditChildren += int(creditChild);
        // The earned income credit's age test: under 19, under 24 as a full-time student, or
        // permanently disabled at any age.
        const bool eicAge =
            born > 0 && born <= 2002 &&
            (born >= 1984 || (d->isSet("STUDENT") && born >= 1979) || d->isSet("DISABLED"));
        if (eicAge && d->value("MONTHS") > 6 && childRelation(relation, true))
            ++r.eicChildren;
        // Form 2441: under 13 for part of 2002, a child who turned 13 during the year too
        // (the expenses typed are those before the birthday).
        const std::int32_t birthDay = std::int32_t(d->value("DOB"));
        if (birthDay > dayNumber(1989, 1, 1) && born <= 2002 && d->value("MONTHS") > 6)
            ++r.careChildren;
    }
}

void calculateInterviewFlags(FederalReturn& r) {
    ModuleCopy& f = r.f;
    r.line("HaveWages", r.haveW2 ? 1 : 0);
    r.line("HaveInvInc", r.haveInterestOrDividends || r.gains.any);
    r.line("HaveBusInc", r.haveBusiness);
    r.line("HaveOthInc", f.value("L21") != 0);
    r.line("HaveIRA", f.value("TPIRA") != 0 || f.value("SPIRA") != 0);
    r.line("HaveEducation", f.value("STUDENTINT") != 0 || f.value("TUITION") != 0 ||
                                f.value("TPEDUCATOR") != 0 || f.value("SPEDUCATOR") != 0);
    r.line("HaveOthAdj", f.value("L29") != 0);
    r.line("HaveTaxes", r.schA != nullptr);
    r.line("HaveChildTax", r.creditChildren > 0);
    r.line("HaveUnderPay", r.estimates != nullptr);
    r.line("HaveDependents", !r.dependents.empty());
    f.setCalculatedText("CombNames", combinedNames(f, r.joint));
    r.line("JOINT", r.joint);
}

void calculateFederal(ModuleFormManager& fm) {
    ModuleCopy* f = fm.firstCopy("USF1040");
    if (!f)
        return;
    FederalReturn r(fm, *f);
    for (void (*section)(FederalReturn&) : {
             calculateExemptions,
             calculateWages,
             calculateInterestAndDividends,
             calculateSelfEmployment,
             calculateCareBenefits,
             calculateCapitalGains,
             calculateOtherIncome,
             calculateTotalIncome,
             calculateAdjustedGrossIncome,
             calculateTaxableIncome,
             calculateRegularTax,
             calculateMinimumTax,
             calculateCredits,
             calculateChildTaxCredit,
             calculateTotalTax,
             calculateWithholding,
             calculateEarnedIncomeCredit,
             calculateRefundableCredits,
             calculateBalance,
             calculateInterviewFlags,
         })
        section(r);
    calculateFederalKinds(fm);
    compareJointAndSeparate(r);
}

} // namespace qv
