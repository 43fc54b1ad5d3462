#include "output/printpreviewdialog.h"

#include "platform/dialogs.h"

#include <QHBoxLayout>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv {

PrintPreviewDialog::PrintPreviewDialog(QPrinter& printer, Paint paint, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(QStringLiteral("Print Preview"));
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    auto* print = new QPushButton(QStringLiteral("&Print"), this);
    auto* close = new QPushButton(QStringLiteral("&Close"), this);
    pf::setCtrlId(print, kPrint);
    pf::setCtrlId(close, 2);
    bar->addWidget(print);
    bar->addWidget(close);
    bar->addStretch();
    layout->addLayout(bar);
    auto* pages = new QPrintPreviewWidget(&printer, this);
    pages->setViewMode(QPrintPreviewWidget::SinglePageView);
    pages->setZoomMode(QPrintPreviewWidget::FitInView);
    connect(pages, &QPrintPreviewWidget::paintRequested, this,
            [paint](QPrinter* target) { paint(*target); });
    layout->addWidget(pages, 1);
    resize(700, 900);
    connect(print, &QPushButton::clicked, this, [this] { done(kPrint); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

} // namespace qv
