#include "kiddietax.h"

#include "capitalgaintax.h"
#include "modulecopy.h"
#include "moduletext.h"

#include <algorithm>

namespace qv {
namespace {

using namespace tax2002;

constexpr std::int64_t dollars(std::int64_t d) {
    return d * 100;
}

// `part` of each group of a gain, `part` over `whole`; all of it when part is the whole.
NetCapitalGain shareOf(const NetCapitalGain& g, std::int64_t part, std::int64_t whole) {
    if (whole <= 0 || part >= whole)
        return g;
    const auto of = [&](std::int64_t amount) {
        return std::max<std::int64_t>(0, amount) * part / whole;
    };
    return {of(g.net), of(g.rate28), of(g.unrecaptured1250), of(g.fiveYear)};
}

NetCapitalGain minus(const NetCapitalGain& a, const NetCapitalGain& b) {
    return {a.net - b.net, a.rate28 - b.rate28, a.unrecaptured1250 - b.unrecaptured1250,
            a.fiveYear - b.fiveYear};
}

NetCapitalGain plus(const NetCapitalGain& a, const NetCapitalGain& b) {
    return {a.net + b.net, a.rate28 + b.rate28, a.unrecaptured1250 + b.unrecaptured1250,
            a.fiveYear + b.fiveYear};
}

// The tax on `income` with the capital gain rates on `gain` (the regular tax without one).
std::int64_t taxWithGain(FilingStatus status, std::int64_t income, const NetCapitalGain& gain) {
    return capitalGainTaxParts(status, income, gain.net, gain.rate28, gain.unrecaptured1250,
                               gain.fiveYear)
        .tax;
}

// The parent's net capital gain as typed on the form, with the other children's share on
// their line 5.
NetCapitalGain parentGain(ModuleCopy& form) {
    const auto typed = [&form](const char* name) {
        return std::max<std::int64_t>(0, form.value(name));
    };
    return {typed("PARENTNCG") + typed("OTHERNCG"), typed("PARENT28"), typed("PARENT1250"),
            typed("PARENT5YR")};
}

} // namespace

bool underFourteen(std::int32_t birthDay) {
    return birthDay <= 0 || birthDay > dayNumber(1989, 1, 1);
}

FormDef form8615Definition() {
    FormDef f;
    f.name = "USF8615";
    f.title = "Form 8615";
    f.longTitle = "Form 8615 - Tax for Children Under Age 14 With Investment Income of More "
                  "Than $1,500";
    f.category = CAT_FORMS;
    FieldDef parentStatus = input("PARENTFS", FT_CHOICE);
    parentStatus.choices = {"Single", "Married filing jointly", "Married filing separately",
                            "Head of household", "Qualifying widow(er)"};
    f.fields = {calculated("Needed", FT_CHECK), input("PARENTNAME", FT_TEXT),
                input("PARENTSSN", FT_SSN), parentStatus,
                input("L2ITEMIZED"), // deductions directly connected with the investment income
                input("L6"),         // the parent's taxable income
                input("L7"),         // line 5 of the parent's other children's Forms 8615
                input("L10"),        // the parent's tax
                // The parent's net capital gain and its 28 % rate, unrecaptured section 1250
                // and qualified 5-year parts; the other children's net capital gain on line 5.
                input("PARENTNCG"), input("PARENT28"), input("PARENT1250"), input("PARENT5YR"),
                input("OTHERNCG"), calculated("L1"), calculated("L2"), calculated("L3"),
                calculated("L4"), calculated("L5"), calculated("L8"), calculated("L9"),
                calculated("L11"), calculated("L12a"),
                calculated("L12b", FT_INTEGER), // line 5's share of line 12a, in thousandths
                calculated("L13"), calculated("L14"), calculated("L15"), calculated("L16"),
                calculated("L17"), calculated("L18")};
    return f;
}

std::int64_t kiddieTax(ModuleCopy& form, const ChildReturn& child) {
    const auto set = [&form](const char* name, std::int64_t value) {
        form.setCalculated(name, value);
        return form.value(name);
    };
    // Line 2: $1,500, or with itemized deductions the larger of $1,500 and $750 plus the
    // deductions directly connected with producing the investment income.
    const std::int64_t line1 = set("L1", child.investmentIncome);
    std::int64_t line2 = dollars(1500);
    if (child.itemizing)
        line2 = std::max(line2, dollars(750) + std::max<std::int64_t>(0, form.value("L2ITEMIZED")));
    line2 = set("L2", line2);
    const std::int64_t line3 = set("L3", std::max<std::int64_t>(0, line1 - line2));
    const std::int64_t line4 = set("L4", child.taxableIncome);
    const bool applies = underFourteen(child.birthDay) && line3 > 0 && line4 > 0;
    const std::int64_t line5 = set("L5", applies ? std::min(line3, line4) : 0);
    set("Needed", applies);
    if (!applies) {
        for (const char* name :
             {"L8", "L9", "L11", "L12a", "L12b", "L13", "L14", "L15", "L16", "L17", "L18"})
            set(name, 0);
        return child.tax;
    }
    const std::int64_t fs = form.value("PARENTFS");
    const FilingStatus parent = fs >= Single && fs <= Widow ? FilingStatus(fs) : Single;
    const std::int64_t line7 = std::max<std::int64_t>(0, form.value("L7"));
    const std::int64_t line8 =
        set("L8", line5 + std::max<std::int64_t>(0, form.value("L6")) + line7);
    // The child's net capital gain splits by line 5's share of the investment income.
    const NetCapitalGain childOnLine5 = shareOf(child.gain, line5, line1);
    const std::int64_t line9 =
        set("L9", taxWithGain(parent, line8, plus(parentGain(form), childOnLine5)));
    const std::int64_t line11 = set("L11", std::max<std::int64_t>(0, line9 - form.value("L10")));
    // Lines 12a-13: with other children, this child's share of the parent's extra tax, the
    // share rounded to three places.
    std::int64_t line13 = line11;
    if (line7 > 0) {
        const std::int64_t line12a = set("L12a", line5 + line7);
        const std::int64_t share = set("L12b", (line5 * 2000 / line12a + 1) / 2);
        line13 = (line11 * share + 500) / 1000;
    } else {
        set("L12a", 0);
        set("L12b", 0);
    }
    line13 = set("L13", line13);
    const std::int64_t line14 = set("L14", line4 - line5);
    const std::int64_t line15 =
        set("L15", taxWithGain(child.status, line14, minus(child.gain, childOnLine5)));
    const std::int64_t line16 = set("L16", line13 + line15);
    const std::int64_t line17 = set("L17", child.tax);
    return set("L18", std::max(line16, line17));
}

} // namespace qv
