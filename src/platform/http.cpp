#include "platform/http.h"

#include "platform/netservices.h"
#include "platform/profile.h"

#include <cstdlib>

namespace pf {
namespace {

std::string& extraCaFile() {
    static std::string path;
    return path;
}

// Stands for the exchange when the network library cannot be loaded: every request fails
// and says why.
class NoExchange final : public HttpExchange {
public:
    bool post(const HttpRequest&) override { return false; }
    int status() const override { return 0; }
    std::string header(const std::string&) const override { return {}; }
    std::string rawHeaders() const override { return {}; }
    std::int64_t contentLength() const override { return -1; }
    bool readLine(std::string&) override { return false; }
    bool read(std::string&) override { return false; }
    void close() override {}
    HttpFailure failure() const override { return HttpFailure::Other; }
    std::string failureText() const override {
        return "The request failed: the network services could not be loaded (" +
               netServicesError() + ").";
    }
};

} // namespace

struct Http::Impl {
    std::unique_ptr<HttpExchange> exchange;
};

Http::Http() : d(std::make_unique<Impl>()) {
    NetServices* services = netServices();
    d->exchange = services ? services->newExchange() : nullptr;
    if (!d->exchange)
        d->exchange = std::make_unique<NoExchange>();
}

Http::~Http() = default;

bool Http::post(const HttpRequest& request) {
    return d->exchange->post(request);
}

int Http::status() const {
    return d->exchange->status();
}

std::string Http::header(const std::string& name) const {
    return d->exchange->header(name);
}

std::string Http::rawHeaders() const {
    return d->exchange->rawHeaders();
}

std::int64_t Http::contentLength() const {
    return d->exchange->contentLength();
}

bool Http::readLine(std::string& line) {
    return d->exchange->readLine(line);
}

bool Http::read(std::string& piece) {
    return d->exchange->read(piece);
}

void Http::close() {
    d->exchange->close();
}

HttpFailure Http::failure() const {
    return d->exchange->failure();
}

std::string Http::failureText() const {
    return d->exchange->failureText();
}

int networkDeadlineMs() {
    const int seconds = Profile::app().getInt("Online", "NetworkDeadlineSeconds", 120);
    return (seconds > 0 ? seconds : 120) * 1000;
}

void setHttpExtraCaFile(const std::string& pemPath) {
    extraCaFile() = pemPath;
}

// Only ever what a test put there. A build made with QV_TEST_CA_HOOK also takes the CA of
// QUORVA_TEST_CA, so that the outside programs a test starts trust its services; a build
// without it reads no environment for trust.
std::string httpTestCaFile() {
    if (!extraCaFile().empty())
        return extraCaFile();
#ifdef QV_TEST_CA_HOOK
    if (const char* ca = std::getenv("QUORVA_TEST_CA"); ca && *ca)
        return ca;
#endif
    return {};
}

} // namespace pf
