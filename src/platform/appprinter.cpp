/*
 * Keeps one process-wide printer that holds the user's print settings, and makes a fresh printer
 * from it for each job. appPrinter builds the shared object on first use, choosing a PDF file in
 * the documents or home folder when no system printer exists, and applies the environment override
 * on every call. jobPrinter copies the destination, page layout, full-page flag and copy count
 * from it. pdfFailureText builds the message shown when a PDF destination fails.
 */
#include "platform/appprinter.h"

#include <QDir>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>

#include <cstdlib>

namespace pf {

QString defaultPdfFile() {
    QString dir = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (dir.isEmpty() || !QDir(dir).exists())
        dir = QDir::homePath();
    return QDir(dir).filePath(QStringLiteral("Quorva 2002.pdf"));
}

QPrinter& appPrinter() {
    // Made once and kept: the printer a user chose in a print dialog stays for the run.
    static QPrinter* printer = [] {
        auto* p = new QPrinter(QPrinter::HighResolution);
        if (QPrinterInfo::defaultPrinter().isNull()) {
            p->setOutputFormat(QPrinter::PdfFormat);
            p->setOutputFileName(defaultPdfFile());
        } else {
            p->setOutputFormat(QPrinter::NativeFormat);
            p->setPrinterName(QPrinterInfo::defaultPrinter().printerName());
        }
        p->setPageSize(QPageSize(QPageSize::Letter));
        p->setPageOrientation(QPageLayout::Portrait);
        p->setFullPage(true);
        return p;
    }();
    // The override is applied after construction on every call, so it also wins over a printer the
    // user chose earlier; an unset or empty variable changes nothing.
    const char* pdf = std::getenv("QUORVA_PRINT_PDF");
    if (pdf && *pdf) {
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(QString::fromLocal8Bit(pdf));
    }
    return *printer;
}

std::unique_ptr<QPrinter> jobPrinter() {
    const QPrinter& settings = appPrinter();
    auto job = std::make_unique<QPrinter>(QPrinter::HighResolution);
    // Only the destination that matches the format is copied: a file name for PDF, a printer name
    // otherwise.
    if (settings.outputFormat() == QPrinter::PdfFormat) {
        job->setOutputFormat(QPrinter::PdfFormat);
        job->setOutputFileName(settings.outputFileName());
    } else {
        job->setOutputFormat(QPrinter::NativeFormat);
        job->setPrinterName(settings.printerName());
    }
    job->setPageLayout(settings.pageLayout());
    job->setFullPage(settings.fullPage());
    job->setCopyCount(settings.copyCount());
    job->setDocName(QStringLiteral("Quorva 2002"));
    return job;
}

std::string pdfFailureText(const QPrinter& printer) {
    if (printer.outputFormat() != QPrinter::PdfFormat)
        return {};
    return "Unable to write the PDF file \"" +
           printer.outputFileName().toLocal8Bit().toStdString() +
           "\".\n\nCheck that its folder exists and that you may write there, or choose "
           "another file in the Print window.";
}

} // namespace pf
