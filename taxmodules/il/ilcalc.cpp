// ILCALC.so: the Illinois form manager and print manager.
#include "ilforms.h"
#include "moduleformmanager.h"
#include "moduleprintmanager.h"

QUORVA_EXPORT CFormManager* CreateFormManager() {
    return new qv::ModuleFormManager(qv::illinoisModule());
}

QUORVA_EXPORT CPrintManager* CreatePrintManager() {
    // The return prints on its official page with a barcode of its values at the foot.
    qv::PrintOptions options;
    options.imageFile = "ILPRINT.DAT";
    options.barcodes = {"IL1040"};
    return new qv::ModulePrintManager({}, std::move(options));
}

QUORVA_EXPORT std::uint64_t QuorvaFileVersion() {
    return QuorvaMakeVersion(1, 0, 0, 1);
}
