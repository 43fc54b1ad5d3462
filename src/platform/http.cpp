#include "platform/http.h"

#include "platform/profile.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSslConfiguration>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <cstdlib>

namespace pf {
namespace {

std::string& extraCaFile() {
    static std::string path;
    return path;
}

// The authorities trusted besides the system's: only ever what a test put there. A build
// made with QV_TEST_CA_HOOK also takes the CA of QUORVA_TEST_CA, so that the outside programs
// a test starts trust its services; a build without it reads no environment for trust.
std::string testCaFile() {
    if (!extraCaFile().empty())
        return extraCaFile();
#ifdef QV_TEST_CA_HOOK
    if (const char* ca = std::getenv("QUORVA_TEST_CA"); ca && *ca)
        return ca;
#endif
    return {};
}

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

struct Http::Impl {
    QNetworkAccessManager manager;
    QElapsedTimer clock; // since the request went out
    QPointer<QNetworkReply> reply;
    HttpRequest request;
    HttpFailure failure = HttpFailure::None;
    std::string detail;        // the network layer's own words, for Other
    std::int64_t received = 0; // bytes handed out by readLine
    bool headersIn = false;

    void fail(HttpFailure why) {
        if (failure == HttpFailure::None)
            failure = why;
        if (reply) {
            reply->disconnect();
            reply->abort();
        }
    }
    int remainingMs() const {
        return int(std::max<qint64>(0, request.deadlineMs - clock.elapsed()));
    }
    bool stopped() const { return request.stop && request.stop->load(); }
    // Waits for the next event of the reply; a timeout, the deadline or the stop flag first
    // ends the exchange as a failure.
    void waitForProgress();
    // Fails the exchange when it was stopped or is past its deadline; true when it goes on.
    bool stillGoing();
    void checkSize();
};

void Http::Impl::waitForProgress() {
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
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, &QEventLoop::quit);
    QObject::connect(reply, &QNetworkReply::metaDataChanged, &loop, &QEventLoop::quit);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    const bool deadlineFirst = remainingMs() < request.timeoutMs;
    timer.start(std::min(request.timeoutMs, remainingMs()));
    if (request.stop)
        poll.start(50);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (timedOut)
        fail(deadlineFirst ? HttpFailure::Deadline : HttpFailure::Timeout);
    else
        stillGoing();
}

bool Http::Impl::stillGoing() {
    if (stopped())
        fail(HttpFailure::Cancelled);
    else if (clock.elapsed() >= request.deadlineMs)
        fail(HttpFailure::Deadline);
    return failure == HttpFailure::None;
}

void Http::Impl::checkSize() {
    if (reply && received + reply->bytesAvailable() > request.maxAnswerBytes)
        fail(HttpFailure::TooLarge);
}

Http::Http() : d(std::make_unique<Impl>()) {
    QNetworkProxyFactory::setUseSystemConfiguration(true);
}

Http::~Http() {
    close();
}

bool Http::post(const HttpRequest& request) {
    close();
    d->request = request;
    d->clock.start();
    d->failure = HttpFailure::None;
    d->received = 0;
    d->headersIn = false;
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
    if (const std::string ca = testCaFile(); !ca.empty()) {
        QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
        ssl.addCaCertificates(QString::fromStdString(ca));
        r.setSslConfiguration(ssl);
    }
    d->reply = d->manager.post(r, QByteArray::fromStdString(request.body));
    while (d->failure == HttpFailure::None) {
        if (d->reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid()) {
            d->headersIn = true;
            break;
        }
        if (d->reply->isFinished()) {
            d->failure = failureOf(d->reply->error());
            if (d->failure == HttpFailure::None)
                d->failure = HttpFailure::Other;
            d->detail = d->reply->errorString().toStdString();
            break;
        }
        d->waitForProgress();
    }
    if (d->headersIn && contentLength() > request.maxAnswerBytes)
        d->fail(HttpFailure::TooLarge);
    return d->failure == HttpFailure::None;
}

int Http::status() const {
    return d->reply ? d->reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() : 0;
}

std::string Http::header(const std::string& name) const {
    return d->reply ? d->reply->rawHeader(QByteArray::fromStdString(name)).toStdString()
                    : std::string();
}

std::string Http::rawHeaders() const {
    std::string all;
    if (!d->reply)
        return all;
    for (const auto& [name, value] : d->reply->rawHeaderPairs()) {
        if (!all.empty())
            all += "\r\n";
        all += name.toStdString() + ": " + value.toStdString();
    }
    return all;
}

std::int64_t Http::contentLength() const {
    if (!d->reply || !d->reply->hasRawHeader("Content-Length"))
        return -1;
    bool ok = false;
    const qint64 n = d->reply->rawHeader("Content-Length").trimmed().toLongLong(&ok);
    return ok ? n : -1;
}

bool Http::readLine(std::string& line) {
    while (d->failure == HttpFailure::None && d->reply && d->stillGoing()) {
        d->checkSize();
        if (d->failure != HttpFailure::None)
            break;
        QNetworkReply& reply = *d->reply;
        const bool ended = reply.isFinished();
        // After a failure the bytes left without a line end are a piece of a line, not one.
        const bool whole = !ended || reply.error() == QNetworkReply::NoError;
        if (reply.canReadLine() || (ended && whole && reply.bytesAvailable() > 0)) {
            QByteArray bytes = ended && !reply.canReadLine() ? reply.readAll() : reply.readLine();
            d->received += bytes.size();
            while (bytes.endsWith('\n') || bytes.endsWith('\r'))
                bytes.chop(1);
            line.assign(bytes.constData(), std::size_t(bytes.size()));
            return true;
        }
        if (ended) {
            d->failure = failureOf(reply.error());
            if (d->failure == HttpFailure::Other)
                d->detail = reply.errorString().toStdString();
            break;
        }
        d->waitForProgress();
    }
    return false;
}

bool Http::read(std::string& piece) {
    while (d->failure == HttpFailure::None && d->reply && d->stillGoing()) {
        d->checkSize();
        if (d->failure != HttpFailure::None)
            break;
        QNetworkReply& reply = *d->reply;
        const bool ended = reply.isFinished();
        if (reply.bytesAvailable() > 0 && (!ended || reply.error() == QNetworkReply::NoError)) {
            const QByteArray bytes = reply.read(64 * 1024);
            d->received += bytes.size();
            piece.assign(bytes.constData(), std::size_t(bytes.size()));
            return true;
        }
        if (ended) {
            d->failure = failureOf(reply.error());
            if (d->failure == HttpFailure::Other)
                d->detail = reply.errorString().toStdString();
            break;
        }
        d->waitForProgress();
    }
    return false;
}

void Http::close() {
    if (d->reply) {
        d->reply->disconnect();
        d->reply->abort();
        delete d->reply.data();
    }
}

HttpFailure Http::failure() const {
    return d->failure;
}

std::string Http::failureText() const {
    switch (d->failure) {
    case HttpFailure::None:
        return {};
    case HttpFailure::Connect:
        return "The service could not be reached.";
    case HttpFailure::Certificate:
        return "The service's certificate could not be verified, so no data was exchanged.";
    case HttpFailure::Timeout:
        return "The service did not answer in time.";
    case HttpFailure::Deadline:
        return "The service took longer than " + std::to_string(d->request.deadlineMs / 1000) +
               " seconds in all.";
    case HttpFailure::Cancelled:
        return "The request was cancelled.";
    case HttpFailure::Closed:
        return "The connection was closed before the whole answer arrived.";
    case HttpFailure::TooLarge:
        return "The answer is larger than " + std::to_string(d->request.maxAnswerBytes >> 20) +
               " MB.";
    case HttpFailure::Other:
        break;
    }
    return d->detail.empty() ? "The request failed." : "The request failed: " + d->detail + ".";
}

int networkDeadlineMs() {
    const int seconds = Profile::app().getInt("Online", "NetworkDeadlineSeconds", 120);
    return (seconds > 0 ? seconds : 120) * 1000;
}

void setHttpExtraCaFile(const std::string& pemPath) {
    extraCaFile() = pemPath;
}

} // namespace pf
