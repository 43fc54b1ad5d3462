// FEDPRINT.so: the federal print manager. Official page images come from FEDPRINT.DAT beside
// the library (made at build time from the form layouts); the forms filed on official pages
// carry a two-dimensional barcode of their printed values on their last page.
#include "moduleprintmanager.h"

QUORVA_EXPORT CPrintManager* CreatePrintManager() {
    qv::PrintOptions options;
    options.imageFile = "FEDPRINT.DAT";
    // Top-left of each barcode: free space of the form's last page, clear of its lines.
    // Schedule D carries more lines on its second page: its barcode sits higher, below them.
    options.barcodes = {
        {"USF1040", {18, 68}}, {"USSCHA", {62, 60}}, {"USSCHB", {62, 60}},
        {"USSCHC", {62, 60}},  {"USSCHD", {40, 60}}, {"USSCHSE", {62, 60}},
    };
    // Forms for an e-filed return: the 1040 kept for the records and the W-2s that go with
    // the signature document; the signature authorization set holds the e-file worksheet
    // with the PINs, and the program adds the consent document after it.
    return new qv::ModulePrintManager(
        {{"PrintEFileForms", {"USF1040", "USDW2"}}, {"PrintSigAuth", {"USWEFWksht"}}},
        std::move(options));
}

QUORVA_EXPORT std::uint64_t QuorvaFileVersion() {
    return QuorvaMakeVersion(1, 0, 0, 1);
}
