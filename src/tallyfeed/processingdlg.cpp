#include "tallyfeed/processingdlg.h"

#include "platform/dialogs.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

namespace tf {

CProcessingDlg::CProcessingDlg(std::function<void(pf::NetworkJob&)> work, QWidget* parent)
    : QDialog(parent), m_work(std::move(work)), m_wait(new QLabel("Please Wait...", this)),
      m_progress(new QProgressBar(this)) {
    setWindowTitle("Processing");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("Downloading GainsKeeper Data", this), 0, Qt::AlignHCenter);
    layout->addWidget(new QLabel(QString(), this));
    layout->addWidget(m_wait, 0, Qt::AlignHCenter);
    pf::setCtrlId(m_progress, kProgress);
    m_progress->setRange(0, 0);
    layout->addWidget(m_progress);
    auto* cancel = new QPushButton("Cancel", this);
    pf::setCtrlId(cancel, kCancel);
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
    layout->addWidget(cancel, 0, Qt::AlignHCenter);
    auto* tick = new QTimer(this);
    connect(tick, &QTimer::timeout, this, [this] { showProgress(); });
    tick->start(100);
    setMinimumWidth(320);
}

// The work watches the stop flag, so it ends soon after a Cancel; it must not outlive the
// objects it reads and writes.
CProcessingDlg::~CProcessingDlg() {
    if (m_thread) {
        m_job.requestStop();
        m_thread->wait();
    }
}

void CProcessingDlg::reject() {
    if (m_job.stopped())
        return;
    m_cancelled = true;
    m_job.requestStop();
    m_wait->setText("Cancelling...");
    if (!m_thread)
        done(Rejected);
}

void CProcessingDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (m_thread)
        return;
    m_thread.reset(QThread::create([this] { m_work(m_job); }));
    connect(m_thread.get(), &QThread::finished, this, [this] {
        showProgress();
        done(m_cancelled ? Rejected : Accepted);
    });
    m_thread->start();
}

void CProcessingDlg::showProgress() {
    const std::int64_t total = m_job.total();
    if (total <= 0)
        return;
    m_progress->setRange(0, 1000);
    m_progress->setValue(int(std::min<std::int64_t>(1000, m_job.done() * 1000 / total)));
}

} // namespace tf
