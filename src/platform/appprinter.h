#pragma once

#include "platform/pfexport.h"

#include <memory>
#include <string>

class QPrinter;
class QString;

namespace pf {

// The program's printer settings, Letter and portrait, full page: the default system
// printer, or a PDF file (defaultPdfFile) when no system printer is installed. A print
// dialog changes them for the rest of the run; QUORVA_PRINT_PDF, looked at on every call,
// sends them to that file. Jobs paint on a jobPrinter made from them, never on this object.
PF_EXPORT QPrinter& appPrinter();
// A printer object of its own for one job, set up as appPrinter() is: a job that fails or is
// abandoned leaves nothing behind that would refuse the next one.
PF_EXPORT std::unique_ptr<QPrinter> jobPrinter();
// What to tell the user when a job to a PDF file could not start; "" for a system printer,
// whose failure has a message of its own.
PF_EXPORT std::string pdfFailureText(const QPrinter& printer);
// "Quorva 2002.pdf" in the user's documents folder, or the home folder when there is none.
PF_EXPORT QString defaultPdfFile();

} // namespace pf
