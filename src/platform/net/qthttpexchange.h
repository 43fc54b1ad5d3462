#pragma once

#include "platform/netservices.h"

#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QPointer>

#include <functional>

class QNetworkReply;

namespace pf {

// An HTTP(S) exchange over Qt Network: pf::Http's work (see platform/http.h).
class QtHttpExchange final : public HttpExchange {
public:
    QtHttpExchange();
    ~QtHttpExchange() override;

    bool post(const HttpRequest& request) override;
    int status() const override;
    std::string header(const std::string& name) const override;
    std::string rawHeaders() const override;
    std::int64_t contentLength() const override;
    bool readLine(std::string& line) override;
    bool read(std::string& piece) override;
    void close() override;
    HttpFailure failure() const override;
    std::string failureText() const override;

private:
    void fail(HttpFailure why);
    int remainingMs() const;
    bool stopped() const;
    // Waits for the next event of the reply; a timeout, the deadline or the stop flag first
    // ends the exchange as a failure.
    void waitForProgress();
    // Fails the exchange when it was stopped or is past its deadline; true when it goes on.
    bool stillGoing();
    void checkSize();
    // Waits for the next piece of the answer and hands the reply to `take`, which takes a
    // piece and says true, or says false when none is ready yet; false at the end of the
    // answer or on a failure.
    bool nextPiece(const std::function<bool(QNetworkReply&, bool ended)>& take);

    QNetworkAccessManager m_manager;
    QElapsedTimer m_clock; // since the request went out
    QPointer<QNetworkReply> m_reply;
    HttpRequest m_request;
    HttpFailure m_failure = HttpFailure::None;
    std::string m_detail;        // the network layer's own words, for Other
    std::int64_t m_received = 0; // bytes handed out by readLine
    bool m_headersIn = false;
};

} // namespace pf
