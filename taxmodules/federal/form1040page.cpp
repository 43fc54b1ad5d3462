#include "form1040page.h"

#include "moduleformmanager.h"

#include <array>
#include <cctype>
#include <string>
#include <string_view>

namespace qv {
namespace {

constexpr int kDependentRows = 4;

FieldDef mirrored(const char* name) {
    return reference(name, FT_TEXT);
}

FieldDef row(FieldDef f) {
    f.elements = kDependentRows;
    return f;
}

FieldDef campaign(const char* name, int group) {
    FieldDef f = input(name, FT_OPTION);
    f.optionGroup = group;
    return f;
}

std::string upper(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// The postal code of a state typed by name; a text that already is a code, or names no
// state, stays as typed.
std::string stateCode(const std::string& name) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 51> kStates = {{
        {"ALABAMA", "AL"},        {"ALASKA", "AK"},         {"ARIZONA", "AZ"},
        {"ARKANSAS", "AR"},       {"CALIFORNIA", "CA"},     {"COLORADO", "CO"},
        {"CONNECTICUT", "CT"},    {"DELAWARE", "DE"},       {"DISTRICT OF COLUMBIA", "DC"},
        {"FLORIDA", "FL"},        {"GEORGIA", "GA"},        {"HAWAII", "HI"},
        {"IDAHO", "ID"},          {"ILLINOIS", "IL"},       {"INDIANA", "IN"},
        {"IOWA", "IA"},           {"KANSAS", "KS"},         {"KENTUCKY", "KY"},
        {"LOUISIANA", "LA"},      {"MAINE", "ME"},          {"MARYLAND", "MD"},
        {"MASSACHUSETTS", "MA"},  {"MICHIGAN", "MI"},       {"MINNESOTA", "MN"},
        {"MISSISSIPPI", "MS"},    {"MISSOURI", "MO"},       {"MONTANA", "MT"},
        {"NEBRASKA", "NE"},       {"NEVADA", "NV"},         {"NEW HAMPSHIRE", "NH"},
        {"NEW JERSEY", "NJ"},     {"NEW MEXICO", "NM"},     {"NEW YORK", "NY"},
        {"NORTH CAROLINA", "NC"}, {"NORTH DAKOTA", "ND"},   {"OHIO", "OH"},
        {"OKLAHOMA", "OK"},       {"OREGON", "OR"},         {"PENNSYLVANIA", "PA"},
        {"RHODE ISLAND", "RI"},   {"SOUTH CAROLINA", "SC"}, {"SOUTH DAKOTA", "SD"},
        {"TENNESSEE", "TN"},      {"TEXAS", "TX"},          {"UTAH", "UT"},
        {"VERMONT", "VT"},        {"VIRGINIA", "VA"},       {"WASHINGTON", "WA"},
        {"WEST VIRGINIA", "WV"},  {"WISCONSIN", "WI"},      {"WYOMING", "WY"},
    }};
    std::string key = upper(name);
    while (!key.empty() && key.back() == ' ')
        key.pop_back();
    while (!key.empty() && key.front() == ' ')
        key.erase(key.begin());
    for (const auto& [state, code] : kStates) {
        if (key == state)
            return std::string(code);
    }
    return name;
}

// "City, ST 12345", leaving out what is blank.
std::string cityLine(const std::string& city, const std::string& state, const std::string& zip) {
    std::string out = city;
    if (!state.empty())
        out += (out.empty() ? "" : ", ") + stateCode(state);
    if (!zip.empty())
        out += (out.empty() ? "" : " ") + zip;
    return out;
}

// A son, daughter, stepchild, grandchild, adopted or foster child: the children line 6c
// counts apart from the other dependents.
bool isChild(const std::string& relation) {
    const std::string r = upper(relation);
    const auto has = [&r](const char* word) { return r.find(word) != std::string::npos; };
    if (has("MOTHER") || has("FATHER") || has("PARENT"))
        return false;
    return has("SON") || has("DAUGHTER") || has("CHILD") || has("GRAND") || has("ADOPTED");
}

void address(ModuleFormManager& fm, ModuleCopy& f) {
    ModuleCopy* supp = fm.firstCopy("USW1040SUPP");
    const auto text = [supp](const char* name) { return supp ? supp->text(name) : std::string(); };
    f.setCalculatedText("ADDRESS", text("ADDRESS"));
    f.setCalculatedText("APT", text("APT"));
    f.setCalculatedText("CITYLINE", cityLine(text("CITY"), text("STATENAME"), text("ZIP")));
    f.setCalculatedText("OCCUPATION", text("OCCUPATION"));
    f.setCalculatedText("SPOCCUPATION", f.value("FS") == 1 ? text("SPOCCUPATION") : "");
    f.setCalculatedText("PHONE", text("PHONE"));
}

void dependents(ModuleFormManager& fm, ModuleCopy& f) {
    const bool joint = f.value("FS") == 1;
    const bool claimed = f.isSet("TPDEPENDENT");
    f.setCalculated("BOX6A", !claimed);
    f.setCalculated("BOX6B", joint);
    f.setCalculated("L6ab", int(!claimed) + int(joint));
    int lived = 0, apart = 0, others = 0, shown = 0;
    for (ModuleCopy* d : fm.copiesOf("USDDEP")) {
        const bool child = isChild(d->text("RELATION"));
        if (child && d->value("MONTHS") > 0)
            ++lived;
        else if (child)
            ++apart;
        else
            ++others;
        if (shown == kDependentRows)
            continue;
        f.setCalculatedText("DEPFNAME", d->text("FNAME"), shown);
        f.setCalculatedText("DEPLNAME", d->text("LNAME"), shown);
        f.setCalculatedText("DEPSSN", d->text("SSN"), shown);
        f.setCalculatedText("DEPREL", d->text("RELATION"), shown);
        f.setCalculated("DEPCTC", d->isSet("CTC"), shown);
        ++shown;
    }
    for (; shown < kDependentRows; ++shown) {
        for (const char* name : {"DEPFNAME", "DEPLNAME", "DEPSSN", "DEPREL"})
            f.setCalculatedText(name, "", shown);
        f.setCalculated("DEPCTC", 0, shown);
    }
    f.setCalculated("L6cLIVED", lived);
    f.setCalculated("L6cAPART", apart);
    f.setCalculated("L6cOTHER", others);
}

} // namespace

std::vector<FieldDef> form1040PageFields() {
    return {
        mirrored("ADDRESS"),
        mirrored("APT"),
        mirrored("CITYLINE"),
        mirrored("OCCUPATION"),
        mirrored("SPOCCUPATION"),
        mirrored("PHONE"),
        // Presidential election campaign: yes or no for each spouse.
        campaign("PECFTPYES", 1),
        campaign("PECFTPNO", 1),
        campaign("PECFSPYES", 2),
        campaign("PECFSPNO", 2),
        calculated("BOX6A", FT_CHECK),
        calculated("BOX6B", FT_CHECK),
        calculated("L6ab", FT_INTEGER),
        calculated("L6cLIVED", FT_INTEGER),
        calculated("L6cAPART", FT_INTEGER),
        calculated("L6cOTHER", FT_INTEGER),
        row(mirrored("DEPFNAME")),
        row(mirrored("DEPLNAME")),
        row(mirrored("DEPSSN")),
        row(mirrored("DEPREL")),
        row(reference("DEPCTC", FT_CHECK)),
    };
}

void fillForm1040Page(ModuleFormManager& fm, ModuleCopy& f1040) {
    address(fm, f1040);
    dependents(fm, f1040);
}

} // namespace qv
