#include "earlydistributions.h"

#include "modulecopy.h"

#include <algorithm>

namespace qv {

FormDef form5329Definition() {
    FormDef f;
    f.name = "USF5329";
    f.title = "Form 5329";
    f.longTitle = "Form 5329 - Additional Taxes on Qualified Plans (Including IRAs) and Other "
                  "Tax-Favored Accounts";
    f.category = CAT_FORMS;
    f.createByDefault = true;
    f.recreatedOnDelete = true;
    f.fields = {calculated("Needed", FT_CHECK), input("L2"), calculated("L1"), calculated("L3"),
                calculated("L4")};
    return f;
}

std::int64_t earlyDistributionTax(ModuleCopy& form, std::int64_t early) {
    form.setCalculated("L1", early);
    const std::int64_t l1 = form.value("L1");
    // Line 3: the part of line 1 subject to the tax; line 4: 10 % of it.
    const std::int64_t excepted = std::max<std::int64_t>(0, form.value("L2"));
    form.setCalculated("L3", std::max<std::int64_t>(0, l1 - excepted));
    form.setCalculated("L4", (form.value("L3") + 5) / 10);
    form.setCalculated("Needed", form.value("L4") > 0);
    return form.value("L4");
}

} // namespace qv
