#include "peerprocess.h"

#include "testenv.h"

#include <QJsonDocument>

#include <cstdlib>
#include <filesystem>
#include <vector>

PeerProcess::PeerProcess(const std::string& folderPrefix)
    : m_process(std::make_unique<QProcess>()) {
    std::string pattern = "/tmp/" + folderPrefix + "-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (mkdtemp(buffer.data()))
        m_folder = buffer.data();
    m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
}

PeerProcess::~PeerProcess() {
    if (m_process->state() != QProcess::NotRunning) {
        m_process->closeWriteChannel();
        if (!m_process->waitForFinished(5000))
            m_process->kill();
        m_process->waitForFinished(5000);
    }
    if (!m_folder.empty())
        std::filesystem::remove_all(m_folder);
}

QJsonObject PeerProcess::start(const std::string& script, const QStringList& arguments) {
    QStringList all{QString::fromStdString(qvtest::sourceDir() + "tests/peers/" + script)};
    all += arguments;
    m_process->start("python3", all);
    // Bounded: making a few keys and certificates takes well under a second.
    QByteArray first;
    if (!m_process->waitForStarted(10000) || !readLine(first, 30000))
        return {};
    return QJsonDocument::fromJson(first).object();
}

bool PeerProcess::readLine(QByteArray& line, int timeoutMs) {
    // A line may arrive in pieces: wait until it is whole.
    while (!m_process->canReadLine()) {
        if (!m_process->waitForReadyRead(timeoutMs))
            return false;
    }
    line = m_process->readLine().trimmed();
    return true;
}

bool PeerProcess::writeLine(const std::string& line) {
    // waitForBytesWritten answers false when the line went out at once, so it is not asked.
    return m_process->write(QByteArray::fromStdString(line + "\n")) >= 0;
}
