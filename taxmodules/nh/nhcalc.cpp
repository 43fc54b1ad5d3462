// NHCALC.so: the New Hampshire form manager and print manager.
#include "moduleformmanager.h"
#include "moduleprintmanager.h"
#include "nhforms.h"

QUORVA_EXPORT CFormManager* CreateFormManager() {
    return new qv::ModuleFormManager(qv::newHampshireModule());
}

QUORVA_EXPORT CPrintManager* CreatePrintManager() {
    // The return prints on its official page with a barcode of its values at the foot.
    qv::PrintOptions options;
    options.imageFile = "NHPRINT.DAT";
    options.barcodes = {"NHDP10"};
    return new qv::ModulePrintManager({}, std::move(options));
}

QUORVA_EXPORT std::uint64_t QuorvaFileVersion() {
    return QuorvaMakeVersion(1, 0, 0, 1);
}
