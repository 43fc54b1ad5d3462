#include "tallyfeed/processingdlg.h"

#include "platform/dialogs.h"

#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

namespace tf {

CProcessingDlg::CProcessingDlg(std::function<void()> read, QWidget* parent)
    : QDialog(parent), m_read(std::move(read)), m_progress(new QProgressBar(this)) {
    setWindowTitle("Processing");
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("Downloading GainsKeeper Data", this), 0, Qt::AlignHCenter);
    layout->addWidget(new QLabel(QString(), this));
    layout->addWidget(new QLabel("Please Wait...", this), 0, Qt::AlignHCenter);
    pf::setCtrlId(m_progress, kProgress);
    m_progress->setRange(0, 0);
    layout->addWidget(m_progress);
    setMinimumWidth(320);
}

void CProcessingDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (m_started)
        return;
    m_started = true;
    QTimer::singleShot(1, this, [this] { m_read(); });
}

} // namespace tf
