#pragma once

#include "platform/pfexport.h"

class QPrinter;
class QString;

namespace pf {

// The program's one printer, Letter and portrait, full page: the default system printer, or
// a PDF file (defaultPdfFile) when no system printer is installed. A print dialog changes it
// for the rest of the run; QUORVA_PRINT_PDF, looked at on every call, sends it to that file.
PF_EXPORT QPrinter& appPrinter();
// "Quorva 2002.pdf" in the user's documents folder, or the home folder when there is none.
PF_EXPORT QString defaultPdfFile();

} // namespace pf
