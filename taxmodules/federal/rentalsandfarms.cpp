#include "rentalsandfarms.h"

#include "moduleformmanager.h"

#include <algorithm>

namespace qv {
namespace {

constexpr std::int64_t dollars(std::int64_t d) {
    return d * 100;
}

} // namespace

FormDef form8582CarryoverDefinition() {
    FormDef f;
    f.name = "USW8582";
    f.title = "Passive Loss Carryover";
    f.longTitle = "Form 8582 Carryover Worksheet - Unallowed Rental Real Estate Losses";
    f.category = CAT_WORKSHEETS;
    f.createByDefault = true;
    f.recreatedOnDelete = true;
    f.fields = {input("PYUNALLOWED"), calculated("NET"), calculated("ALLOWED"),
                calculated("CARRYOVER")};
    return f;
}

RentalsAndFarms rentalsAndFarms(ModuleFormManager& fm, bool joint) {
    RentalsAndFarms r;
    // Schedule E, line 22 of each property: rents and royalties less expenses.
    for (ModuleCopy* c : fm.copiesOf("USSCHEP1")) {
        r.anyRental = true;
        r.rentsAndRoyalties += c->value("RENTS") + c->value("ROYALTIES") - c->value("EXPENSES");
    }
    r.rentals = r.rentsAndRoyalties;
    for (const char* kind : {"USDPARTK1", "USDSCORPK1"}) {
        for (ModuleCopy* c : fm.copiesOf(kind)) {
            r.anyRental = true;
            r.partnerships += c->value("L1");
            r.rentals += c->value("L2");
        }
    }
    // Form 4835, line 34: gross farm rental income (line 7) less expenses (line 33).
    for (ModuleCopy* c : fm.copiesOf("USF4835")) {
        r.anyRental = true;
        r.rentals += c->value("L7") - c->value("L33");
    }
    // Schedule F, line 36: gross income (line 11) less total expenses (line 35).
    for (ModuleCopy* c : fm.copiesOf("USSCHF")) {
        r.anyFarm = true;
        r.farm[joint && c->isSet("SPOUSE") ? 1 : 0] += c->value("L11") - c->value("L35");
    }
    return r;
}

std::int64_t allowedRentalLoss(std::int64_t net, tax2002::FilingStatus status, bool apart,
                               std::int64_t modifiedAgi) {
    if (net >= 0)
        return net;
    const bool separate = status == tax2002::Separate;
    if (separate && !apart)
        return 0;
    const std::int64_t allowance = separate ? dollars(12500) : dollars(25000);
    const std::int64_t start = separate ? dollars(50000) : dollars(100000);
    const std::int64_t reduction = std::max<std::int64_t>(0, modifiedAgi - start) / 2;
    return -std::min(-net, std::max<std::int64_t>(0, allowance - reduction));
}

} // namespace qv
