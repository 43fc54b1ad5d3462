#pragma once

#include "moduledef.h"

namespace qv {

class ModuleCopy;
class ModuleFormManager;

// Form 1040-V, the payment voucher sent with a check or money order for the balance due.
FormDef paymentVoucherDefinition();
// Fills the voucher from the calculated Form 1040 (names, address, line 73). It is Needed,
// and so printed with the return, only while there is an amount to pay.
void fillPaymentVoucher(ModuleFormManager& fm, ModuleCopy& form1040);

} // namespace qv
