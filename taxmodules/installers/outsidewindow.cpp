#include "outsidewindow.h"

#include "platform/http.h"
#include "platform/profile.h"

#include <QLabel>
#include <QSocketNotifier>
#include <QVBoxLayout>

#include <csignal>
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
    pf::Http http;
    status = 0;
    if (!http.post(request)) {
        error = http.failureText();
        return false;
    }
    status = http.status();
    if (status != 200) {
        error = "The service answered " + std::to_string(status) + ".";
        return false;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    std::string piece;
    while (http.read(piece))
        out.write(piece.data(), std::streamsize(piece.size()));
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
