#pragma once

#include <QWidget>

#include <string>

class QLabel;

// The one window of the downloader and the updater: a title the program recognises them by,
// and a line saying what is happening. The program asks a running one to come forward with
// SIGCONT; the window then raises itself.
class OutsideWindow final : public QWidget {
    Q_OBJECT
public:
    explicit OutsideWindow(const QString& title);
    void say(const std::string& text);
    // From now on each line said is also written to standard error, for a caller that closes
    // the window when done and so could not read its last line.
    void echoToStandardError() { m_echo = true; }

private:
    void listenForRaise();
    QLabel* m_status;
    bool m_echo = false;
};

// The parameters both programs take: "1040,CONS,<region>,<module>". False when they are not.
bool ReadProgramParameters(const std::string& text, std::string& region, std::string& module);
// The service's host ("host[:port]") from the settings the program shares, with its default.
std::string DownloadServiceHost();
// Fetches an https address of the service into `path` off the window's thread, with a window
// showing the progress and offering Cancel, under the overall deadline of
// Online/NetworkDeadlineSeconds; false with a reason. `status` gets the HTTP status (0 when
// there was none).
bool FetchToFile(const std::string& url, const std::string& path, int& status, std::string& error);
