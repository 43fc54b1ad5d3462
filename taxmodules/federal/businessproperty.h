#pragma once

#include "moduledef.h"

#include <cstdint>
#include <vector>

namespace qv {

class ModuleFormManager;

// Form 4797 (Sales of Business Property) from the business asset sales of the return.
struct BusinessPropertySales {
    bool any = false;                  // a sale or a prior-year loss is entered
    std::int64_t ordinary = 0;         // line 18: Form 1040, line 14
    std::int64_t capitalGain = 0;      // the net section 1231 gain: Schedule D, line 11
    std::int64_t unrecaptured1250 = 0; // Unrecaptured Section 1250 Gain Worksheet, line 10
    std::int64_t fiveYearGain = 0;     // qualified 5-year gain within the line 11 gain
};

// The form's definition: Part I (section 1231 gains and losses of property held more than a
// year), Part II (ordinary gains and losses) and the summary of Part III (recapture of section
// 1245 and 1250 property).
FormDef form4797Definition();

// What each business asset sale adds for Form 4797: the kind of property (section 1245,
// section 1250, or land and other property not depreciated), the additional depreciation of
// section 1250 property (over straight line, after 1975), and the recapture and the form's part
// the sale went to.
std::vector<FieldDef> form4797SaleFields();

// Each sale of USDBUSASS and USDBUSASSDEPR goes to the part of Form 4797 the 2002 instructions
// give it: held one year or less to Part II, line 10; held longer at a gain with depreciation
// to Part III, whose recapture (line 31) is ordinary and the rest (line 32) section 1231 gain;
// otherwise to Part I, line 2. Line 7 is a capital gain after the nonrecaptured section 1231
// losses of earlier years (line 8), which become ordinary; a net loss is ordinary in full.
BusinessPropertySales businessPropertySales(ModuleFormManager& fm);

} // namespace qv
