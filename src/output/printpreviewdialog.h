#pragma once

#include <QDialog>

#include <functional>

class QPrinter;

namespace qv {

// Print preview of a job: the pages as the printer will get them, with Print (which ends the
// preview with kPrint; the job then prints without another dialog) and Close.
class PrintPreviewDialog final : public QDialog {
public:
    static constexpr int kPrint = 0xE304;
    using Paint = std::function<void(QPrinter& printer)>;

    PrintPreviewDialog(QPrinter& printer, Paint paint, QWidget* parent = nullptr);
};

} // namespace qv
