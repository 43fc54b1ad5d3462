#include "ilschedules.h"

#include "ilnonresident.h"

namespace qv {
namespace {

FormDef formScheduleNR() {
    FormDef f;
    f.name = "ILSchNR";
    f.title = "Schedule NR";
    f.longTitle = "Schedule NR - Nonresident and Part-Year Resident Computation of Illinois Tax";
    FieldDef status = input("RESIDENCY", FT_CHOICE);
    status.choices = {"Part-year resident", "Nonresident"};
    f.fields = {status,
                input("TPFROM", FT_DATE),
                input("TPTO", FT_DATE),
                input("SPFROM", FT_DATE),
                input("SPTO", FT_DATE),
                input("OTHERSTATE", FT_TEXT),
                input("OTHERFROM", FT_DATE),
                input("OTHERTO", FT_DATE)};
    // Column A, the federal (or IL-1040) total, and column B, the Illinois portion, of every
    // line. Column B of the income lines, the adjustments, additions and subtractions is
    // what the filer allocates; the totals are worked out.
    for (const NonresidentLine& line : nonresidentLines()) {
        f.fields.push_back(calculated((std::string(line.key) + "A").c_str()));
        const std::string columnB = std::string(line.key) + "B";
        f.fields.push_back(line.columnB == NonresidentLine::WorkedOutB ? calculated(columnB.c_str())
                                                                       : input(columnB.c_str()));
    }
    f.fields.push_back(calculated("SHARE", FT_DECIMAL));
    f.fields.push_back(calculated("EXEMPTALLOW"));
    f.fields.push_back(calculated("ILEXEMPT"));
    f.fields.push_back(calculated("NETINCOME"));
    f.fields.push_back(calculated("TAX"));
    return f;
}

FormDef formScheduleCR() {
    FormDef f;
    f.name = "ILSchCR";
    f.title = "Schedule CR";
    f.longTitle = "Schedule CR - Credit for Tax Paid to Other States";
    f.maxCopies = 10;
    f.titleFields = {"STATE"};
    f.fields = {
        input("STATE", FT_TEXT),
        input("INCOMEBOTH"),
        input("OTHERTAX"),
        calculated("BASEINCOME"),
        calculated("RATIO", FT_DECIMAL),
        calculated("ILTAX"),
        calculated("LIMIT"),
        calculated("CREDIT"),
    };
    return f;
}

FormDef formScheduleICR() {
    FormDef f;
    f.name = "ILSchICR";
    f.title = "Schedule ICR";
    f.longTitle = "Schedule ICR - Illinois Credits";
    f.fields = {
        calculated("TAXLINE"),     calculated("CRCREDIT"),   calculated("AVAILABLE"),
        input("PROPTAX"),          input("COUNTY", FT_TEXT), input("PROPNUM", FT_TEXT),
        input("BUSPORTION"),       calculated("NETPROPTAX"), calculated("PROPTAX5"),
        calculated("PROPCREDIT"),  calculated("REMAINING"),  calculated("EDUEXP"),
        calculated("EDUOVER"),     calculated("EDU25"),      calculated("EDUCREDIT"),
        calculated("TOTALCREDIT"),
    };
    return f;
}

FormDef formK12Expenses() {
    FormDef f;
    f.name = "ILK12Exp";
    f.title = "K-12 Education Expenses";
    f.longTitle = "Schedule ICR Worksheet - K-12 Education Expenses (one student, one school)";
    f.maxCopies = 40;
    f.titleFields = {"STUDENT", "SCHOOL"};
    f.fields = {
        input("STUDENT", FT_TEXT), input("GRADE", FT_INTEGER), input("SCHOOL", FT_TEXT),
        input("TUITION"),          input("BOOKFEES"),          input("LABFEES"),
        calculated("TOTAL"),
    };
    f.fields[1].min = 0;
    f.fields[1].max = 12;
    return f;
}

} // namespace

std::vector<FormDef> illinoisScheduleForms() {
    return {formScheduleNR(), formScheduleCR(), formScheduleICR(), formK12Expenses()};
}

} // namespace qv
