#include "federalincomekinds.h"

namespace qv {
namespace {

FormDef document(const char* name, const char* title, const char* longTitle) {
    FormDef f;
    f.name = name;
    f.title = title;
    f.longTitle = longTitle;
    f.category = CAT_DOCUMENTS;
    f.maxCopies = 20;
    return f;
}

FieldDef kept(FieldDef f) {
    f.carryForward = true;
    return f;
}

// Form SSA-1099 (and RRB-1099, the same boxes): box 5 net benefits, box 6 tax withheld.
FormDef formSsa1099() {
    FormDef f = document("USDSSA1099", "Form SSA-1099",
                         "Form SSA-1099 - Social Security Benefit Statement");
    f.fields = {kept(input("SPOUSE", FT_CHECK)), input("BENEFITS"), input("FEDWH")};
    return f;
}

// Form 1099-G: box 1 unemployment compensation, box 2 state or local income tax refunds,
// box 4 federal income tax withheld.
FormDef form1099G() {
    FormDef f = document("USD1099G", "Form 1099-G", "Form 1099-G - Certain Government Payments");
    f.titleFields = {"PAYER"};
    f.fields = {kept(input("PAYER", FT_TEXT)), kept(input("SPOUSE", FT_CHECK)), input("UNEMP"),
                input("STREFUND"), input("FEDWH")};
    return f;
}

// State and Local Income Tax Refund Worksheet: last year's figures in, the taxable part out.
FormDef formStateRefundWorksheet() {
    FormDef f;
    f.name = "USWSTREFUND";
    f.title = "State Refund Worksheet";
    f.longTitle = "State and Local Income Tax Refund Worksheet";
    f.category = CAT_WORKSHEETS;
    FieldDef status = input("PYFS", FT_CHOICE);
    status.choices = {"Single", "Married filing jointly", "Married filing separately",
                      "Head of household", "Qualifying widow(er)"};
    FieldDef boxes = input("PYBOXES", FT_INTEGER);
    boxes.min = 0;
    boxes.max = 4;
    f.fields = {input("PYSCHA28"),
                status,
                boxes,
                input("PYSPITEMIZED", FT_CHECK),
                calculated("L1"),
                calculated("L3"),
                calculated("L4"),
                calculated("L5")};
    return f;
}

} // namespace

std::vector<FormDef> federalIncomeForms() {
    return {formSsa1099(), form1099G(), formStateRefundWorksheet()};
}

} // namespace qv
