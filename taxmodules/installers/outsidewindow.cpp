#include "outsidewindow.h"

#include "platform/http.h"
#include "platform/networktask.h"
#include "platform/profile.h"

#include <QLabel>
#include <QSocketNotifier>
#include <QVBoxLayout>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <unistd.h>

namespace {

int g_raisePipe[2] = {-1, -1};

void onSigcont(int) {
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(g_raisePipe[1], &byte, 1);
}

// The program's own default of Online/StateLookupHost.
constexpr const char* kDefaultHost = "download.coppergrovesoftware.example";

// Runs on the download's worker thread.
bool fetch(const pf::HttpRequest& request, const std::string& path, pf::NetworkJob& job,
           int& status, std::string& error) {
    pf::Http http;
    if (!http.post(request)) {
        error = http.failureText();
        return false;
    }
    status = http.status();
    if (status != 200) {
        error = "The service answered " + std::to_string(status) + ".";
        return false;
    }
    const std::int64_t total = std::max<std::int64_t>(0, http.contentLength());
    std::int64_t done = 0;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    std::string piece;
    while (http.read(piece)) {
        out.write(piece.data(), std::streamsize(piece.size()));
        done += std::int64_t(piece.size());
        job.setProgress(done, total);
    }
    if (http.failure() != pf::HttpFailure::None) {
        error = http.failureText();
        return false;
    }
    if (!out.flush()) {
        error = "The download could not be saved.";
        return false;
    }
    return true;
}

} // namespace

OutsideWindow::OutsideWindow(const QString& title) : m_status(new QLabel(this)) {
    setWindowTitle(title);
    auto* layout = new QVBoxLayout(this);
    m_status->setWordWrap(true);
    m_status->setMinimumWidth(360);
    layout->addWidget(m_status);
    listenForRaise();
}

void OutsideWindow::say(const std::string& text) {
    m_status->setText(QString::fromStdString(text));
    if (m_echo)
        std::fprintf(stderr, "%s\n", text.c_str());
    // A longer message wraps onto more lines than the window was made for: it grows to show
    // them all.
    const int needed = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width())
                                                     : sizeHint().height();
    if (needed > height())
        resize(width(), needed);
}

void OutsideWindow::listenForRaise() {
    if (::pipe(g_raisePipe) != 0)
        return;
    auto* notifier = new QSocketNotifier(g_raisePipe[0], QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, [this] {
        char byte;
        [[maybe_unused]] const auto got = ::read(g_raisePipe[0], &byte, 1);
        showNormal();
        raise();
        activateWindow();
    });
    std::signal(SIGCONT, onSigcont);
}

bool ReadProgramParameters(const std::string& text, std::string& region, std::string& module) {
    const std::string head = "1040,CONS,";
    if (text.rfind(head, 0) != 0)
        return false;
    const std::size_t comma = text.find(',', head.size());
    if (comma == std::string::npos)
        return false;
    region = text.substr(head.size(), comma - head.size());
    module = text.substr(comma + 1);
    return region.size() == 4 && !module.empty() && module.find(',') == std::string::npos;
}

std::string DownloadServiceHost() {
    return pf::Profile::app().getString("Online", "StateLookupHost", kDefaultHost);
}

bool FetchToFile(const std::string& url, const std::string& path, int& status, std::string& error) {
    pf::HttpRequest request;
    request.url = url;
    request.maxAnswerBytes = 256ll << 20;
    request.contentType = "application/octet-stream";
    request.deadlineMs = pf::networkDeadlineMs();
    status = 0;
    bool fetched = false;
    const pf::NetworkTask::Outcome outcome =
        pf::NetworkTask::run("Quorva 2002", "Downloading from the Quorva download service...",
                             request.deadlineMs, [&](pf::NetworkJob& job) {
                                 request.stop = &job.stop();
                                 fetched = fetch(request, path, job, status, error);
                             });
    if (outcome == pf::NetworkTask::Cancelled)
        error = "The download was cancelled.";
    return fetched && outcome == pf::NetworkTask::Done;
}
