#pragma once

#include <quorva/export.h>

struct CFormManager;

// The brokerage gains importer of tallyfeed.so: one object per loaded library, made when the
// library is loaded and freed when it is unloaded, so every import starts empty. Fixed slot
// order, no virtual destructor.
struct CTallyfeeder {
    // Logs in, fetches the year's sales, lets the user pick and writes each picked sale into a
    // new USDCAPGAIN copy of the federal form manager (not owned). 1 when at least one copy
    // was made, 0 otherwise (cancel, no sales, or an error already reported to the user).
    virtual int Import(CFormManager* federal) = 0;
    // Reads the open answer; called by the library's own Processing dialog.
    virtual void ReadAnswer() = 0;

protected:
    ~CTallyfeeder() = default;
};

inline constexpr int TALLYFEEDER_SLOTS = 2;

QUORVA_EXPORT CTallyfeeder* GetTallyfeeder();
using GetTallyfeederProc = CTallyfeeder* (*)();
