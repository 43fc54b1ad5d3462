#pragma once

#include <string>

namespace pf {
struct HttpRequest;
}

namespace qv {

// What the download service's answer says about a state, read from the markers in its
// header lines.
struct LookupAnswer {
    enum Kind { Unclear, CustomerNotFound, NotReleased, Available, Other };
    Kind kind = Other;
    std::string releaseDate; // NotReleased only: up to and including "2003", "" without one
};

// The markers in their order of precedence: the first one found decides.
LookupAnswer ReadLookupAnswer(const std::string& headers);
// The message for a state not yet released, with its estimated release date when known.
std::string NotReleasedText(const std::string& stateName, const std::string& releaseDate);
// `text` percent-encoded for a query: every byte but letters, digits and "-._~" as %XX, so
// that '#', '%', '&', '+' and spaces reach the service as typed.
std::string QueryValue(const std::string& text);
// The request object of a lookup, its values percent-encoded.
std::string LookupRequestObject(const std::string& customerId, const std::string& password,
                                const std::string& code, unsigned tick);

// Asks the download service whether the customer's state module is ready to download
// (Online/StateLookupHost, "host[:port]", over HTTPS). The exchange runs off the window's
// thread under a deadline (Online/NetworkDeadlineSeconds) and can be cancelled. The answer's
// own messages are shown here; a failed, cancelled or overdue exchange or a broken answer ends
// silently, so the manual method stays.
class CStateLookup final {
public:
    bool IsAvailable(const std::string& customerId, const std::string& password,
                     const std::string& stateName);

    // How long the lookup waits for the next sign of progress; tests shorten it.
    static void setTimeoutMs(int ms);

private:
    // The header lines of a whole, successful answer; false on any failure.
    static bool fetchHeaders(const pf::HttpRequest& request, std::string& headers);
    static void showAnswer(const LookupAnswer& answer, const std::string& stateName);
};

} // namespace qv
