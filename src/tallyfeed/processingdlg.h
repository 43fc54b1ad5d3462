#pragma once

#include "platform/networktask.h"

#include <QDialog>

#include <functional>
#include <memory>

class QLabel;
class QProgressBar;
class QThread;

namespace tf {

// "Processing" (dialog 1002): shown while the request goes out and the answer is read. Once it
// is up, the work starts on a worker thread, so the window keeps repainting; the progress bar
// follows what the work reports, and the dialog ends when the work has ended. Cancel (2) or
// closing the dialog asks the work to stop; the dialog then ends as soon as it has.
class CProcessingDlg final : public QDialog {
    Q_OBJECT
public:
    static constexpr int kProgress = 1005;
    static constexpr int kCancel = 2;

    explicit CProcessingDlg(std::function<void(pf::NetworkJob&)> work, QWidget* parent = nullptr);
    ~CProcessingDlg() override;
    QProgressBar& progress() { return *m_progress; }
    bool cancelled() const { return m_cancelled; }

protected:
    void reject() override;
    void showEvent(QShowEvent* event) override;

private:
    void showProgress();

    std::function<void(pf::NetworkJob&)> m_work;
    pf::NetworkJob m_job;
    std::unique_ptr<QThread> m_thread;
    QLabel* m_wait;
    QProgressBar* m_progress;
    bool m_cancelled = false;
};

} // namespace tf
