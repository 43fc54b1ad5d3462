#include "paymentvoucher.h"

#include "modulecopy.h"
#include "moduleformmanager.h"

#include <algorithm>

namespace qv {

FormDef paymentVoucherDefinition() {
    FormDef f;
    f.name = "USF1040V";
    f.title = "Form 1040-V";
    f.longTitle = "Form 1040-V - Payment Voucher";
    f.category = CAT_FORMS;
    // Always there, every box a figure of the return; the return prints it only when Needed.
    f.createByDefault = true;
    f.recreatedOnDelete = true;
    f.copyFlags = CF_NOTDATA;
    f.fields = {calculated("Needed", FT_CHECK),
                calculated("SSN", FT_TEXT),
                calculated("SPSSN", FT_TEXT),
                calculated("NAMES", FT_TEXT),
                calculated("ADDRESS", FT_TEXT),
                calculated("CITYLINE", FT_TEXT),
                calculated("AMOUNT")};
    return f;
}

void fillPaymentVoucher(ModuleFormManager& fm, ModuleCopy& f) {
    // Form 1040-V, line 1 and 2: the SSNs in the order they are on the return; line 3: the
    // amount paid, Form 1040 line 73; line 4: names and address as on the return.
    const std::int64_t owed = std::max<std::int64_t>(0, f.value("L73"));
    const bool joint = f.value("FS") == 1;
    for (ModuleCopy* v : fm.copiesOf("USF1040V")) {
        v->setCalculated("Needed", owed > 0);
        v->setCalculated("AMOUNT", owed);
        v->setCalculatedText("SSN", f.text("SSN"));
        v->setCalculatedText("SPSSN", joint ? f.text("SPSSN") : std::string());
        v->setCalculatedText("NAMES", f.text("CombNames"));
        v->setCalculatedText("ADDRESS", f.text("ADDRESS"));
        v->setCalculatedText("CITYLINE", f.text("CITYLINE"));
    }
}

} // namespace qv
