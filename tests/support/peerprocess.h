#pragma once

#include <QJsonObject>
#include <QProcess>
#include <QStringList>

#include <memory>
#include <string>

// A test peer of tests/peers (a Python service on 127.0.0.1) run as a child process for the
// whole test program. It gets a temporary folder of its own, answers its start with one JSON
// line (ports, certificate files), may take commands on standard input, and stops when that
// is closed. The folder goes with the object.
class PeerProcess final {
public:
    explicit PeerProcess(const std::string& folderPrefix);
    ~PeerProcess();
    PeerProcess(const PeerProcess&) = delete;
    PeerProcess& operator=(const PeerProcess&) = delete;

    const std::string& folder() const { return m_folder; }

    // Runs python3 tests/peers/<script> with the arguments and returns its first line as an
    // object; an empty object when it did not start or answer within the bounds.
    QJsonObject start(const std::string& script, const QStringList& arguments);
    // One whole line of the peer's output, trimmed; false when none came in time.
    bool readLine(QByteArray& line, int timeoutMs);
    bool writeLine(const std::string& line);

private:
    std::unique_ptr<QProcess> m_process;
    std::string m_folder;
};
