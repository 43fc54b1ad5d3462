#include "platform/net/qthttpexchange.h"

#include <QEventLoop>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QTimer>
#include <QUrl>

#include <algorithm>

namespace pf {
namespace {

HttpFailure failureOf(QNetworkReply::NetworkError error) {
    switch (error) {
    case QNetworkReply::NoError:
        return HttpFailure::None;
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyNotFoundError:
        return HttpFailure::Connect;
    case QNetworkReply::SslHandshakeFailedError:
        return HttpFailure::Certificate;
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::ProtocolFailure:
        return HttpFailure::Closed;
    case QNetworkReply::TimeoutError:
    case QNetworkReply::OperationCanceledError:
        return HttpFailure::Timeout;
    default:
        return HttpFailure::Other;
    }
}

} // namespace

void QtHttpExchange::fail(HttpFailure why) {
    if (m_failure == HttpFailure::None)
        m_failure = why;
    if (m_reply) {
        m_reply->disconnect();
        m_reply->abort();
    }
}

int QtHttpExchange::remainingMs() const {
    return int(std::max<qint64>(0, m_request.deadlineMs - m_clock.elapsed()));
}

bool QtHttpExchange::stopped() const {
    return m_request.stop && m_request.stop->load();
}

void QtHttpExchange::waitForProgress() {
    if (!stillGoing())
        return;
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    bool timedOut = false;
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        loop.quit();
    });
    // The stop flag is set from another thread; it is looked at a few times a second.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (stopped())
            loop.quit();
    });
    QObject::connect(m_reply, &QNetworkReply::readyRead, &loop, &QEventLoop::quit);
    QObject::connect(m_reply, &QNetworkReply::metaDataChanged, &loop, &QEventLoop::quit);
    QObject::connect(m_reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    const bool deadlineFirst = remainingMs() < m_request.timeoutMs;
    timer.start(std::min(m_request.timeoutMs, remainingMs()));
    if (m_request.stop)
        poll.start(50);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (timedOut)
        fail(deadlineFirst ? HttpFailure::Deadline : HttpFailure::Timeout);
    else
        stillGoing();
}

bool QtHttpExchange::stillGoing() {
    if (stopped())
        fail(HttpFailure::Cancelled);
    else if (m_clock.elapsed() >= m_request.deadlineMs)
        fail(HttpFailure::Deadline);
    return m_failure == HttpFailure::None;
}

void QtHttpExchange::checkSize() {
    if (m_reply && m_received + m_reply->bytesAvailable() > m_request.maxAnswerBytes)
        fail(HttpFailure::TooLarge);
}

QtHttpExchange::QtHttpExchange() {
    QNetworkProxyFactory::setUseSystemConfiguration(true);
}

QtHttpExchange::~QtHttpExchange() {
    close();
}

bool QtHttpExchange::post(const HttpRequest& request) {
    close();
    m_request = request;
    m_clock.start();
    m_failure = HttpFailure::None;
    m_received = 0;
    m_headersIn = false;
    QUrl url(QString::fromStdString(request.url));
    QNetworkRequest r(url);
    if (!request.accept.empty())
        r.setRawHeader("Accept", QByteArray::fromStdString(request.accept));
    if (!request.contentType.empty())
        r.setHeader(QNetworkRequest::ContentTypeHeader,
                    QString::fromStdString(request.contentType));
    if (!request.user.empty()) {
        const QByteArray login = QByteArray::fromStdString(request.user + ":" + request.password);
        r.setRawHeader("Authorization", "Basic " + login.toBase64());
    }
    r.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    r.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    if (const std::string ca = httpTestCaFile(); !ca.empty()) {
        QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
        ssl.addCaCertificates(QString::fromStdString(ca));
        r.setSslConfiguration(ssl);
    }
    m_reply = m_manager.post(r, QByteArray::fromStdString(request.body));
    while (m_failure == HttpFailure::None) {
        if (m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid()) {
            m_headersIn = true;
            break;
        }
        if (m_reply->isFinished()) {
            m_failure = failureOf(m_reply->error());
            if (m_failure == HttpFailure::None)
                m_failure = HttpFailure::Other;
            m_detail = m_reply->errorString().toStdString();
            break;
        }
        waitForProgress();
    }
    if (m_headersIn && contentLength() > request.maxAnswerBytes)
        fail(HttpFailure::TooLarge);
    return m_failure == HttpFailure::None;
}

int QtHttpExchange::status() const {
    return m_reply ? m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() : 0;
}

std::string QtHttpExchange::header(const std::string& name) const {
    return m_reply ? m_reply->rawHeader(QByteArray::fromStdString(name)).toStdString()
                   : std::string();
}

std::string QtHttpExchange::rawHeaders() const {
    std::string all;
    if (!m_reply)
        return all;
    for (const auto& [name, value] : m_reply->rawHeaderPairs()) {
        if (!all.empty())
            all += "\r\n";
        all += name.toStdString() + ": " + value.toStdString();
    }
    return all;
}

std::int64_t QtHttpExchange::contentLength() const {
    if (!m_reply || !m_reply->hasRawHeader("Content-Length"))
        return -1;
    bool ok = false;
    const qint64 n = m_reply->rawHeader("Content-Length").trimmed().toLongLong(&ok);
    return ok ? n : -1;
}

bool QtHttpExchange::nextPiece(const std::function<bool(QNetworkReply&, bool)>& take) {
    while (m_failure == HttpFailure::None && m_reply && stillGoing()) {
        checkSize();
        if (m_failure != HttpFailure::None)
            break;
        QNetworkReply& reply = *m_reply;
        const bool ended = reply.isFinished();
        if (take(reply, ended))
            return true;
        if (ended) {
            m_failure = failureOf(reply.error());
            if (m_failure == HttpFailure::Other)
                m_detail = reply.errorString().toStdString();
            break;
        }
        waitForProgress();
    }
    return false;
}

bool QtHttpExchange::readLine(std::string& line) {
    return nextPiece([&](QNetworkReply& reply, bool ended) {
        // After a failure the bytes left without a line end are a piece of a line, not one.
        const bool whole = !ended || reply.error() == QNetworkReply::NoError;
        if (!reply.canReadLine() && !(ended && whole && reply.bytesAvailable() > 0))
            return false;
        QByteArray bytes = ended && !reply.canReadLine() ? reply.readAll() : reply.readLine();
        m_received += bytes.size();
        while (bytes.endsWith('\n') || bytes.endsWith('\r'))
            bytes.chop(1);
        line.assign(bytes.constData(), std::size_t(bytes.size()));
        return true;
    });
}

bool QtHttpExchange::read(std::string& piece) {
    return nextPiece([&](QNetworkReply& reply, bool ended) {
        if (reply.bytesAvailable() <= 0 || (ended && reply.error() != QNetworkReply::NoError))
            return false;
        const QByteArray bytes = reply.read(64 * 1024);
        m_received += bytes.size();
        piece.assign(bytes.constData(), std::size_t(bytes.size()));
        return true;
    });
}

void QtHttpExchange::close() {
    if (m_reply) {
        m_reply->disconnect();
        m_reply->abort();
        delete m_reply.data();
    }
}

HttpFailure QtHttpExchange::failure() const {
    return m_failure;
}

std::string QtHttpExchange::failureText() const {
    switch (m_failure) {
    case HttpFailure::None:
        return {};
    case HttpFailure::Connect:
        return "The service could not be reached.";
    case HttpFailure::Certificate:
        return "The service's certificate could not be verified, so no data was exchanged.";
    case HttpFailure::Timeout:
        return "The service did not answer in time.";
    case HttpFailure::Deadline:
        return "The service took longer than " + std::to_string(m_request.deadlineMs / 1000) +
               " seconds in all.";
    case HttpFailure::Cancelled:
        return "The request was cancelled.";
    case HttpFailure::Closed:
        return "The connection was closed before the whole answer arrived.";
    case HttpFailure::TooLarge:
        return "The answer is larger than " + std::to_string(m_request.maxAnswerBytes >> 20) +
               " MB.";
    case HttpFailure::Other:
        break;
    }
    return m_detail.empty() ? "The request failed." : "The request failed: " + m_detail + ".";
}

} // namespace pf
