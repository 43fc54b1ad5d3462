// FEDPRINT.so: the federal print manager. Official page images come from FEDPRINT.DAT beside
// the library (made at build time from the form layouts); the forms filed on official pages
// carry a two-dimensional barcode of their printed values on their last page.
#include "moduleprintmanager.h"

namespace {

// The lists the forms give a few rows to: the dependents of Form 1040, the payers of
// Schedule B and the sales of Schedule D; longer ones continue on statements.
std::vector<qv::PrintList> federalPrintLists() {
    const std::vector<std::pair<std::string, std::string>> sale = {
        {"(a) Description", "PROPERTY"},
        {"(b) Acquired", "ACQUIRED"},
        {"(c) Sold", "SOLD"},
        {"(d) Sales price", "SALES"},
        {"(e) Cost", "BASIS"},
        {"(f) Gain or (loss)", "HTMLGAIN"}};
    std::vector<std::pair<std::string, std::string>> longSale = sale;
    longSale.push_back({"(g) 28% rate", "LTGAIN28"});
    return {
        {"USF1040",
         "Line 6c, Dependents",
         "USDDEP",
         "",
         "",
         {{"First name", "FNAME"},
          {"Last name", "LNAME"},
          {"SSN", "SSN"},
          {"Relationship", "RELATION"}},
         {"DEPFNAME", "DEPLNAME", "DEPSSN", "DEPREL", "DEPCTC"},
         4},
        {"USSCHB",
         "Line 1, Interest",
         "USD1099INT",
         "",
         "",
         {{"Payer", "PAYER"}, {"Amount", "INTEREST"}},
         {"L1PAYER", "L1AMT"},
         8},
        {"USSCHB",
         "Line 5, Ordinary dividends",
         "USD1099DIV",
         "",
         "",
         {{"Payer", "PAYER"}, {"Amount", "ORDDIV"}},
         {"L5PAYER", "L5AMT"},
         8},
        {"USSCHD",
         "Line 1, Short-term sales",
         "USDCAPGAIN",
         "TERM",
         "S",
         sale,
         {"SDESC", "SACQ", "SSOLD", "SPRICE", "SCOST", "SGAIN"},
         4},
        {"USSCHD",
         "Line 8, Long-term sales",
         "USDCAPGAIN",
         "TERM",
         "L",
         longSale,
         {"LDESC", "LACQ", "LSOLD", "LPRICE", "LCOST", "LGAIN", "LRATE28"},
         4},
    };
}

} // namespace

QUORVA_EXPORT CPrintManager* CreatePrintManager() {
    qv::PrintOptions options;
    options.imageFile = "FEDPRINT.DAT";
    // The symbols go in the band each page keeps free below its last line.
    options.barcodes = {"USF1040", "USSCHA", "USSCHB", "USSCHC", "USSCHD", "USSCHSE"};
    options.lists = federalPrintLists();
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
