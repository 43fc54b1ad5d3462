#include "online/statelookup.h"

#include "core/appsettings.h"
#include "core/browser.h"
#include "core/statenames.h"
#include "platform/http.h"
#include "platform/messagebox.h"
#include "platform/misc.h"
#include "platform/networktask.h"
#include "platform/text.h"

#include <cctype>

namespace qv {
namespace {

int g_timeoutMs = 30000;

// Enough for any answer of the service: it says everything in a few header lines.
constexpr std::int64_t kMaxAnswerBytes = 64 * 1024;

constexpr const char* kUnclearText =
    "Unable to determine the status of the state specified.\r\n\r\nWould you like to go online "
    "to manually download this Quorva State Product?";
constexpr const char* kCustomerNotFoundText =
    "Your Customer ID and Password were not found.\r\n\r\nWould you like to go online to "
    "manually download this Quorva State Product?";
constexpr const char* kNotReleasedMarker = "STATE NOT RELEASED";

void offerDownloadPage(const char* question) {
    if (pf::messageBox(question, pf::MB_YESNO | pf::MB_ICONQUESTION) == pf::IDYES)
        OpenUrl(settings::getString("Online", "DownloadLogin"));
}

std::string releaseDateOf(const std::string& headers) {
    const std::string marker = std::string(kNotReleasedMarker) + "|";
    const std::size_t at = headers.find(marker);
    if (at == std::string::npos)
        return {};
    const std::string after = headers.substr(at + marker.size(), 10);
    const std::size_t year = after.find("2003");
    return year == std::string::npos ? std::string() : after.substr(0, year + 4);
}

} // namespace

LookupAnswer ReadLookupAnswer(const std::string& headers) {
    if (headers.find("STATUS UNCLEAR") != std::string::npos)
        return {LookupAnswer::Unclear, {}};
    if (headers.find("CUSTOMER NOT FOUND") != std::string::npos)
        return {LookupAnswer::CustomerNotFound, {}};
    if (headers.find(kNotReleasedMarker) != std::string::npos)
        return {LookupAnswer::NotReleased, releaseDateOf(headers)};
    if (headers.find("STATE AVAILABLE") != std::string::npos)
        return {LookupAnswer::Available, {}};
    return {};
}

std::string NotReleasedText(const std::string& stateName, const std::string& releaseDate) {
    std::string text = "The Quorva 2002 " + stateName +
                       " State Edition has not yet been released. Please try again later.";
    if (!releaseDate.empty())
        text += "\r\n\r\nEstimated Release Date: " + releaseDate;
    return text;
}

std::string QueryValue(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += c;
        } else {
            out += '%';
            out += hex[byte >> 4];
            out += hex[byte & 15];
        }
    }
    return out;
}

std::string LookupRequestObject(const std::string& customerId, const std::string& password,
                                const std::string& code, unsigned tick) {
    return "s_state_download/2002StateLookup.asp?ID=" + QueryValue(customerId) +
           "&PW=" + QueryValue(password) + "&State=" + QueryValue(code) +
           "&T=" + std::to_string(tick);
}

void CStateLookup::setTimeoutMs(int ms) {
    g_timeoutMs = ms;
}

bool CStateLookup::IsAvailable(const std::string& customerId, const std::string& password,
                               const std::string& stateName) {
    const std::string code = pf::upper(StateCodeFromName(stateName));
    pf::HttpRequest request;
    request.url = "https://" + settings::getString("Online", "StateLookupHost") + "/" +
                  LookupRequestObject(customerId, password, code, pf::tickCount());
    // What the network layer would send for a POST without a body anyway, said outright.
    request.contentType = "application/x-www-form-urlencoded";
    request.timeoutMs = g_timeoutMs;
    request.deadlineMs = pf::networkDeadlineMs();
    request.maxAnswerBytes = kMaxAnswerBytes;
    std::string headers;
    bool fetched = false;
    const pf::NetworkTask::Outcome outcome = pf::NetworkTask::run(
        "Install State Module",
        "Asking the download service about the " + stateName + " state module...",
        request.deadlineMs, [&](pf::NetworkJob& job) {
            request.stop = &job.stop();
            fetched = fetchHeaders(request, headers);
        });
    if (outcome != pf::NetworkTask::Done || !fetched)
        return false;
    const LookupAnswer answer = ReadLookupAnswer(headers);
    showAnswer(answer, stateName);
    return answer.kind == LookupAnswer::Available;
}

// Runs on a worker thread: no settings, no windows.
bool CStateLookup::fetchHeaders(const pf::HttpRequest& request, std::string& headers) {
    pf::Http http;
    if (!http.post(request) || http.status() != 200)
        return false;
    headers = http.rawHeaders();
    // The markers are in the headers, but an answer that does not arrive whole (cut off, too
    // long, stalled) is not trusted either.
    std::string line;
    while (http.readLine(line)) {
    }
    return http.failure() == pf::HttpFailure::None;
}

void CStateLookup::showAnswer(const LookupAnswer& answer, const std::string& stateName) {
    switch (answer.kind) {
    case LookupAnswer::Unclear:
        offerDownloadPage(kUnclearText);
        break;
    case LookupAnswer::CustomerNotFound:
        offerDownloadPage(kCustomerNotFoundText);
        break;
    case LookupAnswer::NotReleased:
        pf::messageBox(NotReleasedText(stateName, answer.releaseDate),
                       pf::MB_OK | pf::MB_ICONINFORMATION);
        break;
    case LookupAnswer::Available:
    case LookupAnswer::Other:
        break;
    }
}

} // namespace qv
