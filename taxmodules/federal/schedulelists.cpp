#include "schedulelists.h"

#include "moduleformmanager.h"

#include <string>

namespace qv {
namespace {

FieldDef rows(FieldDef f, int count) {
    f.elements = count;
    return f;
}

struct Column {
    const char* row;    // the schedule's field
    const char* source; // the copy's field
    bool money;
};

// Copies `copies` into the rows named by `columns`, `count` rows, blanking the rest.
void fillRows(ModuleCopy* schedule, const std::vector<ModuleCopy*>& copies,
              const std::vector<Column>& columns, int count) {
    if (!schedule)
        return;
    for (int i = 0; i < count; ++i) {
        ModuleCopy* c = std::size_t(i) < copies.size() ? copies[std::size_t(i)] : nullptr;
        for (const Column& col : columns) {
            if (col.money)
                schedule->setCalculated(col.row, c ? c->value(col.source) : 0, i);
            else
                schedule->setCalculatedText(col.row, c ? c->text(col.source) : "", i);
        }
    }
}

} // namespace

std::vector<FieldDef> scheduleBListFields() {
    return {rows(reference("L1PAYER", FT_TEXT), kPayerRows),
            rows(reference("L1AMT", FT_MONEY), kPayerRows),
            rows(reference("L5PAYER", FT_TEXT), kPayerRows),
            rows(reference("L5AMT", FT_MONEY), kPayerRows)};
}

std::vector<FieldDef> scheduleDListFields() {
    std::vector<FieldDef> out;
    for (const char* part : {"S", "L"}) {
        const std::string p = part;
        const std::pair<const char*, int> columns[] = {{"DESC", FT_TEXT},  {"ACQ", FT_DATE},
                                                       {"SOLD", FT_DATE},  {"PRICE", FT_MONEY},
                                                       {"COST", FT_MONEY}, {"GAIN", FT_MONEY}};
        for (const auto& [name, type] : columns)
            out.push_back(rows(reference((p + name).c_str(), type), kSaleRows));
    }
    out.push_back(rows(reference("LRATE28", FT_MONEY), kSaleRows));
    return out;
}

void fillScheduleLists(ModuleFormManager& fm) {
    fillRows(fm.firstCopy("USSchB"), fm.copiesOf("USD1099INT"),
             {{"L1PAYER", "PAYER", false}, {"L1AMT", "INTEREST", true}}, kPayerRows);
    fillRows(fm.firstCopy("USSchB"), fm.copiesOf("USD1099DIV"),
             {{"L5PAYER", "PAYER", false}, {"L5AMT", "ORDDIV", true}}, kPayerRows);
    std::vector<ModuleCopy*> shortSales, longSales;
    for (ModuleCopy* c : fm.copiesOf("USDCAPGAIN"))
        (c->text("TERM") == "L" ? longSales : shortSales).push_back(c);
    ModuleCopy* d = fm.firstCopy("USSchD");
    for (const auto& [p, sales] :
         {std::pair{std::string("S"), shortSales}, std::pair{std::string("L"), longSales}}) {
        const std::string desc = p + "DESC", acq = p + "ACQ", sold = p + "SOLD",
                          price = p + "PRICE", cost = p + "COST", gain = p + "GAIN";
        fillRows(d, sales,
                 {{desc.c_str(), "PROPERTY", false},
                  {acq.c_str(), "ACQUIRED", true},
                  {sold.c_str(), "SOLD", true},
                  {price.c_str(), "SALES", true},
                  {cost.c_str(), "BASIS", true},
                  {gain.c_str(), "HTMLGAIN", true}},
                 kSaleRows);
    }
    fillRows(d, longSales, {{"LRATE28", "LTGAIN28", true}}, kSaleRows);
}

} // namespace qv
