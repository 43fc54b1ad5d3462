#pragma once

class CTaxDoc;

namespace qv::efile {

// Puts the filing-instruction page of every active module into the open return: the entry
// FILE_USWEFFILINGINST of "TAX GUIDE.DAT" for the federal module, FILE_<MOD>WEFFILINGINST of
// "<MOD> INSTRUCTIONS.DAT" for a state, run through the page preprocessor against the return
// and stored as EF_USWEFFILINGINST or EF_<MOD>WEFFILINGINST. An archive that is missing is
// skipped; 0 when one could not be read, 1 otherwise.
int BuildFilingInstructions(CTaxDoc& doc);

} // namespace qv::efile
