#pragma once

#include <QDialog>

#include <functional>

class QProgressBar;

namespace tf {

// "Processing" (dialog 1002): shown while the answer is read. Once it is up, a 1 ms timer
// starts the reading; the reader moves the progress bar and ends the dialog. The user cannot
// close it half-way: the reading ends it.
class CProcessingDlg final : public QDialog {
    Q_OBJECT
public:
    static constexpr int kProgress = 1005;

    explicit CProcessingDlg(std::function<void()> read, QWidget* parent = nullptr);
    QProgressBar& progress() { return *m_progress; }
    void finish() { done(Accepted); }

protected:
    void reject() override {}
    void showEvent(QShowEvent* event) override;

private:
    std::function<void()> m_read;
    QProgressBar* m_progress;
    bool m_started = false;
};

} // namespace tf
