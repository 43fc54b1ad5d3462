/*
 * Brings capital-gain sales from an online service into the federal return. Import repeats the
 * login dialog and calls retrieve until the attempt ends without a refused login. retrieve builds
 * the HTTP request and runs ReadAnswer on the Processing dialog's worker thread, which posts the
 * request and parses the reply into m_answer. After the dialog closes, takeAnswer, on the window's
 * thread, turns that answer into sales, a login retry or an error. chooseAndCreate then lets the
 * user pick sales and writes them as forms. m_error, m_retryLogin and m_imported carry the outcome
 * back to Import, and fail keeps only the first reason.
 */
#include "tallyfeed/gainsimporter.h"

#include "platform/dialogs.h"
#include "platform/http.h"
#include "platform/messagebox.h"
#include "platform/misc.h"
#include "platform/networktask.h"
#include "platform/text.h"
#include "tallyfeed/logindlg.h"
#include "tallyfeed/ofxreader.h"
#include "tallyfeed/ofxrequest.h"
#include "tallyfeed/processingdlg.h"
#include "tallyfeed/saletext.h"
#include "tallyfeed/salewriter.h"
#include "tallyfeed/selectiondlg.h"

#include <optional>

namespace tf {

int CGainsImporter::Import(CFormManager* federal) {
    // Every call starts from cleared flags, sales and reason.
    m_error = m_retryLogin = m_imported = false;
    m_sales.clear();
    m_reason.clear();
    m_federal = federal;
    m_config = ServiceConfig::fromSettings();
    // Without a form manager, nothing is shown and the answer is 0.
    if (!federal)
        return 0;
    while (true) {
        m_retryLogin = false;
        CLoginDlg login;
        if (pf::execDialog(login) == QDialog::Accepted)
            retrieve(login.loginId(), login.password());
        if (m_error)
            break;
        m_sales.clear();
        // Reached after a cancelled login, a cancelled Processing dialog, a declined selection or
        // a finished import. Only chooseAndCreate writing at least one sale makes the answer 1.
        if (!m_retryLogin)
            return m_imported ? 1 : 0;
    }
    m_sales.clear();
    // The first reason recorded, if any, follows the general message after a blank line.
    pf::messageBox(m_reason.empty() ? kErrorMessage
                                    : std::string(kErrorMessage) + "\r\n\r\n" + m_reason,
                   pf::MB_OK | pf::MB_ICONWARNING);
    return 0;
}

void CGainsImporter::retrieve(const std::string& loginId, const std::string& password) {
    m_request = {};
    m_request.url = m_config.url();
    m_request.user = loginId;
    m_request.password = password;
    m_request.accept = "application/x-ofx";
    m_request.contentType = "application/x-ofx";
    m_request.body = buildOfxRequest(loginId, password);
    m_request.timeoutMs = m_config.timeoutMs;
    m_request.deadlineMs = pf::networkDeadlineMs();
    m_answer = {};
    bool cancelled = false;
    {
        // m_job is set only while this callback runs, so ReadAnswer reached any other way returns
        // at once.
        CProcessingDlg processing([this](pf::NetworkJob& job) {
            m_job = &job;
            ReadAnswer();
            m_job = nullptr;
        });
        pf::execDialog(processing);
        // A cancel skips takeAnswer, so Import sees neither an error nor a retry and ends with 0.
        cancelled = processing.cancelled();
    }
    // The password and the request body, which holds the login, are dropped once the worker is
    // done with them.
    m_request.password.clear();
    m_request.body.clear();
    if (!cancelled)
        takeAnswer();
}

// Runs on the Processing dialog's worker thread: the exchange and the reading, no windows.
void CGainsImporter::ReadAnswer() {
    if (!m_job)
        return;
    // The copy carries the job's stop flag without changing m_request.
    pf::HttpRequest request = m_request;
    request.stop = &m_job->stop();
    pf::Http http;
    if (!http.post(request)) {
        m_answer.failure = http.failureText();
        return;
    }
    m_answer.status = http.status();
    // Any other status leaves sales empty, and takeAnswer reports the number.
    if (m_answer.status == 200)
        readLines(http);
}

void CGainsImporter::readLines(pf::Http& http) {
    const std::int64_t length = http.contentLength();
    OfxReader reader;
    std::string line;
    std::int64_t position = 0;
    while (!reader.done() && reader.fault().empty() && http.readLine(line)) {
        // The +1 stands for the line break removed by readLine. Progress is capped at the length,
        // so with a length of 1000 and 1003 bytes counted, it shows 1000 of 1000.
        position += std::int64_t(line.size()) + 1;
        if (length > 0)
            m_job->setProgress(std::min(position, length), length);
        reader.readLine(line);
    }
    // A broken connection explains a broken last line better than the line does.
    if (!reader.done() && http.failure() != pf::HttpFailure::None) {
        m_answer.failure = http.failureText();
        return;
    }
    reader.finish();
    m_answer.serviceError = reader.serviceError();
    m_answer.message = reader.message();
    m_answer.fault = reader.fault();
    m_answer.sales = std::move(reader.sales());
}

void CGainsImporter::takeAnswer() {
    // The checks pick one reason in this order: network failure, status, service error, unreadable
    // content. Sales are taken only when none applies.
    if (!m_answer.failure.empty())
        fail(m_answer.failure);
    else if (m_answer.status != 200)
        fail("The service answered with status " + std::to_string(m_answer.status) + ".");
    else if (m_answer.serviceError)
        serviceMessage(m_answer.message);
    else if (!m_answer.fault.empty())
        fail("The answer could not be read. " + m_answer.fault);
    else
        m_sales = std::move(m_answer.sales);
    // Cleared so a following login attempt starts from an empty answer.
    m_answer = {};
    if (!m_retryLogin && !m_error)
        chooseAndCreate();
}

// A refused login brings the login dialog back; any other message of the service ends the
// import.
void CGainsImporter::serviceMessage(const std::string& message) {
    // A service error with no text counts as a failure with its own reason.
    if (message.empty()) {
        fail("The service reported an error without saying why.");
        return;
    }
    pf::messageBox(message, pf::MB_OK | pf::MB_ICONWARNING);
    const std::string upper = pf::upper(message);
    // Matched in upper case, so "Invalid password" also brings the login back. Any other message
    // sets the error flag with no extra reason.
    if (upper.find("LOGIN") != std::string::npos || upper.find("PASSWORD") != std::string::npos)
        m_retryLogin = true;
    else
        fail({});
}

void CGainsImporter::chooseAndCreate() {
    if (m_error || m_sales.empty() || !m_federal)
        return;
    CSelectionDlg selection(m_sales);
    // A cancelled selection, or No to the doubtful-figures question, leaves the return unchanged
    // and m_imported false.
    if (pf::execDialog(selection) != QDialog::Accepted || !confirmDoubtfulSales())
        return;
    SaleWriter writer(*m_federal);
    if (writer.write(m_sales) > 0)
        m_imported = true;
    // The limit message is shown whether or not some sales were written before the limit.
    if (writer.limitReached())
        pf::messageBox("You have reached the maximum number Cap Gain forms!",
                       pf::MB_OK | pf::MB_ICONWARNING);
}

// Negative or zero figures are most likely a service's mistake: they are shown, and imported
// only when the user says so.
bool CGainsImporter::confirmDoubtfulSales() const {
    // At most 10 doubtful sales are listed. With 13, the text lists 10 and adds "and 3 more".
    constexpr int kShown = 10;
    std::string lines;
    int count = 0;
    for (const Sale& sale : m_sales) {
        const std::string why = doubtfulFigures(sale);
        // ++count runs only for doubtful sales, so every one is counted even after 10 have been
        // listed.
        if (!why.empty() && ++count <= kShown)
            lines += sale.description + ": " + why + "\r\n";
    }
    // With no doubtful sales, nothing is asked.
    if (count == 0)
        return true;
    if (count > kShown)
        lines += "and " + std::to_string(count - kShown) + " more\r\n";
    const std::string text = std::to_string(count) +
                             (count == 1 ? " sale carries" : " sales carry") +
                             " a negative or zero number of shares, cost basis or sales "
                             "price:\r\n\r\n" +
                             lines + "\r\nImport the sales as they are?";
    return pf::messageBox(text, pf::MB_YESNO | pf::MB_ICONQUESTION) == pf::IDYES;
}

// Only the first non-empty reason is kept. An empty reason stores nothing, so a later call can
// still supply one.
void CGainsImporter::fail(const std::string& reason) {
    m_error = true;
    if (m_reason.empty())
        m_reason = reason;
}

} // namespace tf
