#include "federalcreditkinds.h"

#include <string>

namespace qv {
namespace {

FormDef creditForm(const char* name, const char* title, const char* longTitle) {
    FormDef f;
    f.name = name;
    f.title = title;
    f.longTitle = longTitle;
    f.category = CAT_FORMS;
    f.createByDefault = true;
    f.recreatedOnDelete = true;
    return f;
}

FieldDef months(const char* name) {
    FieldDef f = input(name, FT_INTEGER);
    f.min = 0;
    f.max = 12;
    return f;
}

FieldDef pair(FieldDef f) {
    f.elements = 2; // element 0 the taxpayer's, 1 the spouse's
    return f;
}

FormDef form2441() {
    FormDef f = creditForm("USF2441", "Form 2441", "Form 2441 - Child and Dependent Care Expenses");
    FieldDef persons = input("PERSONS", FT_INTEGER);
    persons.min = 0;
    persons.max = 99;
    f.fields = {calculated("Needed", FT_CHECK),
                input("EXPENSES"), // qualified expenses paid in 2002
                persons,           // qualifying persons; none entered: dependents under 13
                months("TPSTUDENTMONTHS"),
                months("SPSTUDENTMONTHS"),
                calculated("L3"),
                calculated("L4"),
                calculated("L5"),
                calculated("L6"),
                calculated("L7"),
                calculated("RATE", FT_INTEGER), // line 8 in hundredths
                calculated("L9"),
                calculated("L10"),
                calculated("L11")};
    // Part III: dependent care benefits; line 14 (forfeited) is typed.
    f.fields.push_back(input("L14"));
    for (const char* line : {"L12", "L15", "L16", "L17", "L18", "L19", "L20", "L21", "L22", "L23",
                             "L24", "L25", "L26"})
        f.fields.push_back(calculated(line));
    return f;
}

FormDef form8880() {
    FormDef f = creditForm("USF8880", "Form 8880",
                           "Form 8880 - Credit for Qualified Retirement Savings Contributions");
    f.fields = {calculated("Needed", FT_CHECK),
                pair(input("DEFERRALS")), // line 2: elective deferrals and voluntary contributions
                pair(input("DISTRIB")),   // line 4: distributions received
                input("TPSTUDENT", FT_CHECK),
                input("SPSTUDENT", FT_CHECK),
                pair(calculated("L3")),
                pair(calculated("L6")),
                calculated("L7"),
                calculated("L8"),
                calculated("RATE", FT_INTEGER), // line 9 in hundredths
                calculated("L10"),
                calculated("L13"),
                calculated("L14")};
    return f;
}

FormDef form8863() {
    FormDef f = creditForm("USF8863", "Form 8863",
                           "Form 8863 - Education Credits (Hope and Lifetime Learning Credits)");
    FieldDef hopeExpenses = input("HOPEEXP"); // Part I, column (c): one per student
    hopeExpenses.elements = 3;
    FieldDef hope = calculated("HOPE"); // Part I, column (f)
    hope.elements = 3;
    f.fields = {calculated("Needed", FT_CHECK),
                hopeExpenses,
                input("LIFEEXP"), // Part II, line 3: the other students' qualified expenses
                hope,
                calculated("L2"),
                calculated("L4"),
                calculated("L5"),
                calculated("L6"),
                calculated("L7"),
                calculated("L9"),
                calculated("L11", FT_INTEGER), // the share kept, in thousandths
                calculated("L12"),
                calculated("L13"),
                calculated("L14")};
    return f;
}

FormDef scheduleR() {
    FormDef f =
        creditForm("USSchR", "Schedule R", "Schedule R - Credit for the Elderly or the Disabled");
    f.fields = {calculated("Needed", FT_CHECK),
                input("L13b"), // nontaxable pensions, annuities or disability income
                calculated("L10"),
                calculated("L13a"),
                calculated("L13c"),
                calculated("L16"),
                calculated("L17"),
                calculated("L19"),
                calculated("L20"),
                calculated("L21"),
                calculated("L22")};
    // Retired on permanent and total disability (under 65) and the taxable disability
    // income of each spouse; Part I's box and lines 11-12.
    f.fields.push_back(input("TPDISABLED", FT_CHECK));
    f.fields.push_back(input("SPDISABLED", FT_CHECK));
    f.fields.push_back(pair(input("DISINCOME")));
    f.fields.push_back(calculated("BOX", FT_INTEGER));
    f.fields.push_back(calculated("L11"));
    f.fields.push_back(calculated("L12"));
    return f;
}

FormDef form6251() {
    FormDef f =
        creditForm("USF6251", "Form 6251", "Form 6251 - Alternative Minimum Tax - Individuals");
    f.fields = {calculated("Needed", FT_CHECK)};
    for (const char* line :
         {"L1", "L2", "L3", "L5", "L6", "L7", "L28", "L29", "L30", "L31", "L33", "L34", "L35"})
        f.fields.push_back(calculated(line));
    // The adjustments and preferences the return does not show, typed on the form.
    for (const char* line : {"L8", "L10", "L11", "L13", "L17", "L26", "L27"})
        f.fields.push_back(input(line));
    // Part III, lines 36-58: the tax with the capital gain rates.
    for (int line = 36; line <= 58; ++line)
        f.fields.push_back(calculated(("L" + std::to_string(line)).c_str()));
    return f;
}

} // namespace

std::vector<FormDef> federalCreditForms() {
    return {form6251(), form2441(), scheduleR(), form8863(), form8880()};
}

} // namespace qv
