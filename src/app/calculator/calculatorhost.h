#pragma once

#include "core/historylist.h"

#include <string>

namespace qv {

class CMainFrame;
class CTaxApp;

// The loan and savings calculator and the HTML document dialog for the rest of the program:
// fills their entry points in the application's seams.
class CalculatorHost final {
public:
    CalculatorHost(CTaxApp& app, CMainFrame& frame);
    ~CalculatorHost();
    CalculatorHost(const CalculatorHost&) = delete;
    CalculatorHost& operator=(const CalculatorHost&) = delete;

    void ShowCalculator(bool savings);
    // The dialog in `mode` with the copy context; modes 7 and 8 belong to the calculator.
    void ShowPageDialog(int mode, const FieldRef& context);

private:
    CTaxApp& m_app;
    CMainFrame& m_frame;
};

} // namespace qv
