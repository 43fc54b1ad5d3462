#include "kiddietax.h"

#include "modulecopy.h"
#include "moduletext.h"

#include <algorithm>

namespace qv {
namespace {

using namespace tax2002;

constexpr std::int64_t dollars(std::int64_t d) {
    return d * 100;
}

// A child born on 1 January 1989 is 14 at the end of 2002; without a date of birth the form
// counts, since the filer chose it.
bool underFourteen(std::int32_t birthDay) {
    return birthDay <= 0 || birthDay > dayNumber(1989, 1, 1);
}

} // namespace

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
    f.fields = {calculated("Needed", FT_CHECK),
                input("PARENTNAME", FT_TEXT),
                input("PARENTSSN", FT_SSN),
                parentStatus,
                input("L2ITEMIZED"), // deductions directly connected with the investment income
                input("L6"),         // the parent's taxable income
                input("L7"),         // line 5 of the parent's other children's Forms 8615
                input("L10"),        // the parent's tax
                calculated("L1"),
                calculated("L2"),
                calculated("L3"),
                calculated("L4"),
                calculated("L5"),
                calculated("L8"),
                calculated("L9"),
                calculated("L11"),
                calculated("L12a"),
                calculated("L12b", FT_INTEGER), // line 5's share of line 12a, in thousandths
                calculated("L13"),
                calculated("L14"),
                calculated("L15"),
                calculated("L16"),
                calculated("L17"),
                calculated("L18")};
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
    const std::int64_t line9 = set("L9", tax(parent, line8));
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
    const std::int64_t line15 = set("L15", tax(child.status, line14));
    const std::int64_t line16 = set("L16", line13 + line15);
    const std::int64_t line17 = set("L17", child.tax);
    return set("L18", std::max(line16, line17));
}

} // namespace qv
