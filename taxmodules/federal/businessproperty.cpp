#include "businessproperty.h"

#include "moduleformmanager.h"
#include "moduletext.h"

#include <algorithm>
#include <initializer_list>

namespace qv {
namespace {

// Held more than `years` years: sold after the anniversary of the acquisition (29 February
// has its anniversary on 28 February). Without a date ("Various", inherited or blank) the
// property counts as held long.
bool heldLonger(std::int32_t acquired, std::int32_t sold, int years) {
    int y = 0, m = 0, d = 0;
    if (acquired <= 0 || !dateOf(acquired, y, m, d))
        return years == 1;
    std::int32_t anniversary = dayNumber(y + years, m, d);
    if (anniversary == 0)
        anniversary = dayNumber(y + years, m, d - 1);
    return sold > anniversary;
}

enum PropertyType { Section1245 = 0, Section1250 = 1, NotDepreciable = 2 };

struct Totals {
    std::int64_t partI = 0;        // line 2, column (g)
    std::int64_t partII = 0;       // line 10
    std::int64_t partIIIGain = 0;  // line 30
    std::int64_t recapture = 0;    // line 31
    std::int64_t unrecaptured = 0; // worksheet line 4: lines 1-3 of every section 1250 property
    std::int64_t fiveYear = 0;     // section 1231 gains of property held more than five years
};

// One sale into the totals; the sale shows its gain, its recapture and the part it went to.
void addSale(ModuleCopy& sale, Totals& t) {
    const std::int64_t depreciation = sale.value("DEPR");
    const std::int64_t gain = sale.value("SALES") + depreciation - sale.value("BASIS");
    const std::int32_t acquired = std::int32_t(sale.value("ACQUIRED"));
    const std::int32_t sold = std::int32_t(sale.value("SOLD"));
    const std::int64_t type = sale.value("PROPTYPE");
    std::int64_t recapture = 0;
    std::int64_t unrecaptured = 0;
    const char* part = "I";
    const bool shortHeld = !heldLonger(acquired, sold, 1);
    if (shortHeld) {
        part = "II";
        t.partII += gain;
    } else if (gain > 0 && depreciation > 0 && type != NotDepreciable) {
        part = "III";
        t.partIIIGain += gain;
        if (type == Section1250) {
            // Line 26: the additional depreciation after 1975 (none with straight line) at
            // the applicable 100 %; the straight-line rest is unrecaptured 1250 gain.
            recapture =
                std::min(gain, std::clamp<std::int64_t>(sale.value("ADDLDEPR"), 0, depreciation));
            unrecaptured = std::min(depreciation, gain) - recapture;
        } else {
            recapture = std::min(gain, depreciation); // line 25b
        }
        t.unrecaptured += unrecaptured;
    } else {
        t.partI += gain;
    }
    const std::int64_t section1231 = shortHeld ? 0 : gain - recapture;
    if (section1231 > 0 && heldLonger(acquired, sold, 5))
        t.fiveYear += section1231 - unrecaptured;
    t.recapture += recapture;
    sale.setCalculated("RECAPTURE", recapture);
    sale.setCalculatedText("FORMPART", part);
}

} // namespace

FormDef form4797Definition() {
    FormDef f;
    f.name = "USF4797";
    f.title = "Form 4797";
    f.longTitle = "Form 4797 - Sales of Business Property";
    f.category = CAT_FORMS;
    f.createByDefault = true;
    f.recreatedOnDelete = true; // while sales feed it
    f.transfers = {"USDBUSASS", "USDBUSASSDEPR"};
    f.fields = {calculated("Needed", FT_CHECK),
                input("L8"), // nonrecaptured net section 1231 losses from 1997-2001
                calculated("L2"),
                calculated("L6"),
                calculated("L7"),
                calculated("L9"),
                calculated("L10"),
                calculated("L11"),
                calculated("L12"),
                calculated("L13"),
                calculated("L18"),
                calculated("L30"),
                calculated("L31"),
                calculated("L32"),
                calculated("SCHDL11"),  // the gain Schedule D, line 11 takes
                calculated("UNRECAP")}; // unrecaptured section 1250 gain (worksheet line 10)
    return f;
}

std::vector<FieldDef> form4797SaleFields() {
    FieldDef type = input("PROPTYPE", FT_CHOICE);
    type.choices = {"Section 1245 property", "Section 1250 property",
                    "Land or other property not depreciated"};
    return {type, input("ADDLDEPR"), calculated("RECAPTURE"), calculated("FORMPART", FT_TEXT)};
}

BusinessPropertySales businessPropertySales(ModuleFormManager& fm) {
    BusinessPropertySales out;
    Totals t;
    for (const char* kind : {"USDBUSASS", "USDBUSASSDEPR"}) {
        for (ModuleCopy* sale : fm.copiesOf(kind)) {
            out.any = true;
            addSale(*sale, t);
        }
    }
    ModuleCopy* f = fm.firstCopy("USF4797");
    const std::int64_t priorLosses = f ? std::max<std::int64_t>(0, f->value("L8")) : 0;
    out.any = out.any || priorLosses > 0;
    const auto set = [f](const char* name, std::int64_t value) {
        if (!f)
            return value;
        f->setCalculated(name, value);
        return f->value(name);
    };
    set("L2", t.partI);
    const std::int64_t line32 = set("L32", t.partIIIGain - t.recapture);
    set("L30", t.partIIIGain);
    const std::int64_t line31 = set("L31", t.recapture);
    set("L6", line32);
    const std::int64_t line7 = set("L7", t.partI + line32);
    // Line 9: the gain left after the earlier years' losses; those losses come back as
    // ordinary gain on line 12.
    std::int64_t line9 = 0, line11 = 0, line12 = 0;
    if (line7 <= 0) {
        line11 = line7;
    } else if (priorLosses > 0) {
        line9 = std::max<std::int64_t>(0, line7 - priorLosses);
        line12 = line9 > 0 ? priorLosses : line7;
    }
    out.capitalGain = line7 > 0 ? (priorLosses > 0 ? line9 : line7) : 0;
    set("L9", line9);
    set("L11", line11);
    set("L12", line12);
    set("L13", line31);
    const std::int64_t line10 = set("L10", t.partII);
    out.ordinary = set("L18", line10 + line11 + line12 + line31);
    out.capitalGain = set("SCHDL11", out.capitalGain);
    // Unrecaptured Section 1250 Gain Worksheet, lines 8-10: no more than the line 7 gain,
    // less the earlier years' losses.
    out.unrecaptured1250 =
        set("UNRECAP",
            std::max<std::int64_t>(0, std::min(t.unrecaptured, std::max<std::int64_t>(0, line7)) -
                                          priorLosses));
    out.fiveYearGain =
        std::min(t.fiveYear, std::max<std::int64_t>(0, out.capitalGain - out.unrecaptured1250));
    set("Needed", out.any);
    return out;
}

} // namespace qv
