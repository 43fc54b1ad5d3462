#include "efilexml.h"

#include "returnreader.h"

#include <quorva/field.h>

#include <cstdio>
#include <initializer_list>

namespace qv::transmit {
namespace {

struct Line {
    const char* field;   // saved field name, upper case
    const char* element; // element of the e-file document
};

constexpr Line kForm1040Filer[] = {
    {"FNAME", "PrimaryFirstName"}, {"MNAME", "PrimaryMiddleName"}, {"LNAME", "PrimaryLastName"},
    {"SSN", "PrimarySSN"},         {"SPFNAME", "SpouseFirstName"}, {"SPMNAME", "SpouseMiddleName"},
    {"SPLNAME", "SpouseLastName"}, {"SPSSN", "SpouseSSN"},         {"EMAIL", "Email"},
    {"FS", "FilingStatus"},
};

// The first page's home address, occupations and phone: Form 1040 mirrors these for the page
// (the spouse's occupation only on a joint return); city, state and ZIP it holds only as one
// line, so they come apart from the supplement copy where they are entered.
constexpr Line kForm1040Address[] = {
    {"ADDRESS", "HomeAddress"},          {"APT", "ApartmentNumber"},
    {"OCCUPATION", "PrimaryOccupation"}, {"SPOCCUPATION", "SpouseOccupation"},
    {"PHONE", "DaytimePhone"},
};
constexpr Line kSupplementCity[] = {
    {"CITY", "City"},
    {"STATENAME", "State"},
    {"ZIP", "ZIPCode"},
};

// Form 1040 (2002), lines 6c to 74.
constexpr Line kForm1040Lines[] = {
    {"L6C", "Line6cDependents"},
    {"L6D", "Line6dTotalExemptions"},
    {"L7", "Line7Wages"},
    {"L8A", "Line8aTaxableInterest"},
    {"L8B", "Line8bTaxExemptInterest"},
    {"L9", "Line9OrdinaryDividends"},
    {"L10", "Line10TaxableRefunds"},
    {"L11", "Line11AlimonyReceived"},
    {"L12", "Line12BusinessIncome"},
    {"L13", "Line13CapitalGain"},
    {"L14", "Line14OtherGains"},
    {"L15B", "Line15bTaxableIRA"},
    {"L16B", "Line16bTaxablePensions"},
    {"L17", "Line17RentalIncome"},
    {"L18", "Line18FarmIncome"},
    {"L19", "Line19Unemployment"},
    {"L20B", "Line20bTaxableSocialSecurity"},
    {"L21", "Line21OtherIncome"},
    {"L22", "Line22TotalIncome"},
    {"L23", "Line23EducatorExpenses"},
    {"L24", "Line24IRADeduction"},
    {"L25", "Line25StudentLoanInterest"},
    {"L26", "Line26TuitionAndFees"},
    {"L27", "Line27ArcherMSA"},
    {"L28", "Line28MovingExpenses"},
    {"L29", "Line29HalfSETax"},
    {"L30", "Line30SEHealthInsurance"},
    {"L31", "Line31SEPlans"},
    {"L32", "Line32EarlyWithdrawalPenalty"},
    {"L33A", "Line33aAlimonyPaid"},
    {"L34", "Line34TotalAdjustments"},
    {"L35", "Line35AdjustedGrossIncome"},
    {"L36", "Line36AdjustedGrossIncome"},
    {"L37A", "Line37aBoxesChecked"},
    {"L38", "Line38Deductions"},
    {"L39", "Line39"},
    {"L40", "Line40Exemptions"},
    {"L41", "Line41TaxableIncome"},
    {"L42", "Line42Tax"},
    {"L43", "Line43AlternativeMinimumTax"},
    {"L44", "Line44"},
    {"L45", "Line45ForeignTaxCredit"},
    {"L46", "Line46ChildCareCredit"},
    {"L47", "Line47ElderlyCredit"},
    {"L48", "Line48EducationCredits"},
    {"L49", "Line49RetirementSavingsCredit"},
    {"L50", "Line50ChildTaxCredit"},
    {"L51", "Line51AdoptionCredit"},
    {"L52", "Line52Form8396Credits"},
    {"L53", "Line53OtherCredits"},
    {"L54", "Line54TotalCredits"},
    {"L55", "Line55"},
    {"L56", "Line56SelfEmploymentTax"},
    {"L57", "Line57TipsTax"},
    {"L58", "Line58IRATax"},
    {"L59", "Line59AdvanceEIC"},
    {"L60", "Line60HouseholdEmploymentTax"},
    {"L61", "Line61TotalTax"},
    {"L62", "Line62FederalWithholding"},
    {"L63", "Line63EstimatedPayments"},
    {"L64", "Line64EarnedIncomeCredit"},
    {"L65", "Line65ExcessSocialSecurity"},
    {"L66", "Line66AdditionalChildTaxCredit"},
    {"L67", "Line67ExtensionPayment"},
    {"L68", "Line68OtherPayments"},
    {"L69", "Line69TotalPayments"},
    {"L70", "Line70Overpaid"},
    {"L71A", "Line71aRefund"},
    {"L72", "Line72AppliedToEstimatedTax"},
    {"L73", "Line73AmountOwed"},
    {"L74", "Line74EstimatedTaxPenalty"},
};

constexpr Line kW2Boxes[] = {
    {"EMPLOYER", "EmployerName"},
    {"EIN", "EmployerEIN"},
    {"WAGES", "Box1Wages"},
    {"FEDWH", "Box2FederalWithholding"},
    {"SSWAGES", "Box3SocialSecurityWages"},
    {"SSWH", "Box4SocialSecurityTax"},
    {"MEDWAGES", "Box5MedicareWages"},
    {"MEDWH", "Box6MedicareTax"},
    {"STATE", "Box15State"},
    {"STWAGES", "Box16StateWages"},
    {"STWH", "Box17StateWithholding"},
};

constexpr Line kSignature[] = {
    {"TPSSPIN", "PrimaryPIN"},
    {"SPSSPIN", "SpousePIN"},
    {"SERVICECENTER", "ServiceCenter"},
};

constexpr Line kDirectDeposit[] = {
    {"ROUTING", "Line71bRoutingNumber"},
    {"ACCTTYPE", "Line71cAccountType"},
    {"ACCOUNT", "Line71dAccountNumber"},
};

// Form IL-1040 (2002) as the Illinois module keeps it.
constexpr Line kIL1040Lines[] = {
    {"FEDAGI", "Line1FederalAGI"},
    {"ADDITIONS", "Line3OtherAdditions"},
    {"SUBTRACTIONS", "Line7OtherSubtractions"},
    {"BASEINCOME", "Line9BaseIncome"},
    {"EXEMPTALLOW", "Line10ExemptionAllowance"},
    {"NETINCOME", "Line11NetIncome"},
    {"TAX", "Line12Tax"},
    {"CRCREDIT", "CreditTaxPaidOtherStates"},
    {"ICRCREDIT", "PropertyTaxAndK12Credit"},
    {"TOTALCREDITS", "TotalCredits"},
    {"TOTALTAX", "TotalTax"},
    {"WITHHOLDING", "Line15Withholding"},
    {"ESTPAY", "Line16EstimatedPayments"},
    {"PAYMENTS", "Line18TotalPayments"},
};

// The e-file states (income-tax states that take electronic returns).
constexpr const char* kEfileStates[] = {
    "AL", "AZ", "AR", "CA", "CO", "CT", "DE", "DC", "GA", "HI", "ID", "IL", "IN", "IA",
    "KS", "KY", "LA", "ME", "MD", "MA", "MI", "MN", "MS", "MO", "MT", "NE", "NJ", "NM",
    "NY", "NC", "ND", "OH", "OK", "OR", "PA", "RI", "SC", "UT", "VT", "VA", "WV", "WI",
};

bool isEfileState(const std::string& code) {
    for (const char* c : kEfileStates) {
        if (code == c)
            return true;
    }
    return false;
}

// Windows-1252 bytes 0x80-0x9F as Unicode; 0 where the code page has no character.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

void appendUtf8(std::string& out, unsigned code) {
    if (code < 0x80) {
        out += char(code);
    } else if (code < 0x800) {
        out += char(0xC0 | (code >> 6));
        out += char(0x80 | (code & 0x3F));
    } else {
        out += char(0xE0 | (code >> 12));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    }
}

// Text of the return (Windows-1252) as escaped UTF-8; control characters XML cannot carry
// are dropped.
std::string escaped(const std::string& text) {
    std::string out;
    for (unsigned char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            continue;
        case '<':
            out += "&lt;";
            continue;
        case '>':
            out += "&gt;";
            continue;
        case '"':
            out += "&quot;";
            continue;
        default:
            break;
        }
        if (c < 0x20)
            continue;
        const unsigned code = c >= 0x80 && c < 0xA0 ? kCp1252High[c - 0x80] : c;
        if (code)
            appendUtf8(out, code);
    }
    return out;
}

std::string money(std::int64_t cents) {
    const bool negative = cents < 0;
    const std::uint64_t magnitude = negative ? 0 - std::uint64_t(cents) : std::uint64_t(cents);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%s%llu.%02llu", negative ? "-" : "",
                  static_cast<unsigned long long>(magnitude / 100),
                  static_cast<unsigned long long>(magnitude % 100));
    return buffer;
}

// The element's text, "" when the value is one the document leaves out.
std::string valueText(const Value& v) {
    switch (v.type) {
    case FT_MONEY:
        return money(v.integer);
    case FT_INTEGER:
        return std::to_string(v.integer);
    case FT_CHOICE:
        return v.integer >= 0 ? std::to_string(v.integer + 1) : std::string();
    case FT_CHECK:
    case FT_OPTION:
        return v.integer ? "true" : std::string();
    case FT_DATE:
    case FT_DECIMAL:
        return {};
    default:
        return escaped(v.text);
    }
}

class Writer {
public:
    void open(const std::string& element, const std::string& attributes = {}) {
        indent();
        m_out += "<" + element + attributes + ">\n";
        ++m_depth;
    }
    void close(const std::string& element) {
        --m_depth;
        indent();
        m_out += "</" + element + ">\n";
    }
    void leaf(const std::string& element, const std::string& text) {
        indent();
        m_out += "<" + element + ">" + text + "</" + element + ">\n";
    }
    template <std::size_t N>
    void lines(const FormCopy& copy, const Line (&table)[N]) {
        for (const Line& line : table) {
            const Value* v = copy.find(line.field);
            const std::string text = v ? valueText(*v) : std::string();
            if (!text.empty())
                leaf(line.element, text);
        }
    }
    std::string take() { return std::move(m_out); }
    std::string& raw() { return m_out; }

private:
    void indent() { m_out.append(std::size_t(m_depth) * 2, ' '); }
    std::string m_out;
    int m_depth = 0;
};

template <std::size_t N>
void group(Writer& w, const ModuleReturn& m, const char* form, const char* element,
           const Line (&table)[N]) {
    for (const FormCopy* copy : m.copiesOf(form)) {
        w.open(element);
        w.lines(*copy, table);
        w.close(element);
    }
}

void writeFederal(Writer& w, const ModuleReturn& federal, const FormCopy& f1040) {
    w.open("FederalReturn", " form=\"1040\"");
    w.open("Form1040");
    w.lines(f1040, kForm1040Filer);
    w.lines(f1040, kForm1040Address);
    const auto supplements = federal.copiesOf("USW1040SUPP");
    if (!supplements.empty())
        w.lines(*supplements.front(), kSupplementCity);
    w.lines(f1040, kForm1040Lines);
    w.close("Form1040");
    group(w, federal, "USDW2", "FormW2", kW2Boxes);
    const auto worksheets = federal.copiesOf("USWEFWKSHT");
    if (!worksheets.empty()) {
        w.open("Signature");
        w.lines(*worksheets.front(), kSignature);
        w.close("Signature");
    }
    if (!supplements.empty() && supplements.front()->find("DIRECTDEP")) {
        w.open("DirectDeposit");
        w.lines(*supplements.front(), kDirectDeposit);
        w.close("DirectDeposit");
    }
    w.close("FederalReturn");
}

// A form without a line table of its own carries its values by field name.
void writeStateForm(Writer& w, const FormCopy& copy) {
    w.open("StateForm", " name=\"" + escaped(copy.form) + "\"");
    for (const auto& [name, value] : copy.values) {
        const std::string text = valueText(value);
        if (text.empty())
            continue;
        w.raw().append(6, ' ');
        w.raw() += "<Value field=\"" + escaped(name) + "\">" + text + "</Value>\n";
    }
    w.close("StateForm");
}

// A state the document has no line table for carries its main form.
void writeGenericState(Writer& w, const ModuleReturn& state) {
    for (const FormCopy& copy : state.copies) {
        if (copy.form == state.name + "1040")
            writeStateForm(w, copy);
    }
}

// The Illinois schedules travel with Form IL-1040, each copy by field name.
constexpr const char* kIllinoisSchedules[] = {"ILSCHNR", "ILSCHCR", "ILSCHICR", "ILK12EXP"};

void writeState(Writer& w, const ModuleReturn& state) {
    w.open("StateReturn", " state=\"" + state.name + "\"");
    if (state.name == "IL") {
        for (const FormCopy* copy : state.copiesOf("IL1040")) {
            w.open("FormIL1040");
            w.lines(*copy, kIL1040Lines);
            // The balance is on the tax less the Schedule CR and ICR credits (a zero total is
            // not kept, nor are credits a return saved before them never had).
            const Value* tax = copy->find("TAX");
            const Value* credits = copy->find("TOTALCREDITS");
            const Value* paid = copy->find("PAYMENTS");
            const std::int64_t balance =
                (paid ? paid->integer : 0) -
                ((tax ? tax->integer : 0) - (credits ? credits->integer : 0));
            if (balance > 0)
                w.leaf("Refund", money(balance));
            else if (balance < 0)
                w.leaf("AmountOwed", money(-balance));
            w.close("FormIL1040");
        }
        for (const char* schedule : kIllinoisSchedules) {
            for (const FormCopy* copy : state.copiesOf(schedule))
                writeStateForm(w, *copy);
        }
    } else {
        writeGenericState(w, state);
    }
    w.close("StateReturn");
}

} // namespace

bool WriteEfileXml(const ReturnData& data, std::string& xml) {
    const ModuleReturn* federal = data.module("FEDERAL");
    const auto returns = federal ? federal->copiesOf("USF1040") : std::vector<const FormCopy*>{};
    if (returns.empty())
        return false;
    Writer w;
    w.raw() = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    w.open("EFile", " xmlns=\"urn:coppergrove:efile:2002\" taxYear=\"2002\"");
    w.open("Transmission");
    w.leaf("Software", "Quorva 2002");
    if (!data.ipAddress.empty())
        w.leaf("IPAddress", escaped(data.ipAddress));
    w.close("Transmission");
    writeFederal(w, *federal, *returns.front());
    for (const ModuleReturn& m : data.modules) {
        if (m.name != "FEDERAL" && m.active && isEfileState(m.name))
            writeState(w, m);
    }
    w.close("EFile");
    xml = w.take();
    return true;
}

} // namespace qv::transmit
