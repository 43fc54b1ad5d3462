#include "uploader.h"

#include <curl/curl.h>
#include <openssl/evp.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>

namespace qv::transmit {
namespace {

constexpr std::size_t kMaxAnswer = 4096;
constexpr const char* kSystemBundle = "/etc/ssl/certs/ca-certificates.crt";

std::string readAll(const std::string& path, bool* ok = nullptr) {
    std::ifstream in(path, std::ios::binary);
    if (ok)
        *ok = bool(in);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string sha256Hex(const std::string& bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned length = 0;
    if (!EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr))
        return {};
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (unsigned i = 0; i < length; ++i) {
        out += hex[digest[i] >> 4];
        out += hex[digest[i] & 15];
    }
    return out;
}

// Folder and file names travel in URLs: letters, digits, '_', '-' and '.', no "..".
bool safeSegment(const std::string& s) {
    if (s.empty() || s == "." || s == "..")
        return false;
    for (char c : s) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-' && c != '.')
            return false;
    }
    return true;
}

bool safePath(const std::string& path) {
    std::size_t start = 0;
    for (;;) {
        const std::size_t slash = path.find('/', start);
        if (!safeSegment(path.substr(start, slash - start)))
            return false;
        if (slash == std::string::npos)
            return true;
        start = slash + 1;
    }
}

struct Answer {
    std::string body;
    bool tooLong = false;
};

std::size_t collect(char* data, std::size_t size, std::size_t count, void* user) {
    auto* answer = static_cast<Answer*>(user);
    const std::size_t n = size * count;
    if (answer->body.size() + n > kMaxAnswer) {
        answer->tooLong = true;
        return 0; // ends the transfer with a write error
    }
    answer->body.append(data, n);
    return n;
}

struct Source {
    const std::string* bytes;
    std::size_t at = 0;
};

std::size_t supply(char* buffer, std::size_t size, std::size_t count, void* user) {
    auto* source = static_cast<Source*>(user);
    const std::size_t n = std::min(size * count, source->bytes->size() - source->at);
    std::copy_n(source->bytes->data() + source->at, n, buffer);
    source->at += n;
    return n;
}

TransmitCancelCheck g_cancelCheck = nullptr;
void* g_cancelContext = nullptr;

int progress(void*, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return g_cancelCheck && g_cancelCheck(g_cancelContext) ? 1 : 0; // non-zero aborts
}

using Easy = std::unique_ptr<CURL, decltype(&curl_easy_cleanup)>;

// The settings every transfer shares: login, trust, timeouts, nothing written to a terminal.
Easy makeEasy(const UploadConfig& config, const std::string& account, const std::string& password,
              const std::string& trust) {
    Easy easy(curl_easy_init(), &curl_easy_cleanup);
    if (!easy)
        return easy;
    CURL* e = easy.get();
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_VERBOSE, 0L);
    // The progress callback is how a cancel from the program reaches a transfer; libcurl
    // calls it about once a second even while nothing moves.
    curl_easy_setopt(e, CURLOPT_NOPROGRESS, g_cancelCheck ? 0L : 1L);
    if (g_cancelCheck)
        curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &progress);
    curl_easy_setopt(e, CURLOPT_USERNAME, account.c_str());
    curl_easy_setopt(e, CURLOPT_PASSWORD, password.c_str());
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!trust.empty()) {
        curl_blob blob{const_cast<char*>(trust.data()), trust.size(), CURL_BLOB_COPY};
        curl_easy_setopt(e, CURLOPT_CAINFO_BLOB, &blob);
    }
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT, config.connectTimeoutSeconds);
    // Stalled: less than one byte a second for the whole timeout.
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, config.timeoutSeconds);
    // A service that trickles still ends: the whole transfer is bounded too.
    curl_easy_setopt(e, CURLOPT_TIMEOUT, config.connectTimeoutSeconds + 4 * config.timeoutSeconds);
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    return easy;
}

// The system's authorities plus the configured file, or "" to keep libcurl's own default.
std::string trustedAuthorities(const UploadConfig& config) {
    if (config.caFile.empty())
        return {};
    bool ok = false;
    const std::string extra = readAll(config.caFile, &ok);
    return ok ? readAll(kSystemBundle) + "\n" + extra : std::string();
}

} // namespace

void SetCancelCheck(TransmitCancelCheck check, void* context) {
    g_cancelCheck = check;
    g_cancelContext = context;
}

Uploader::Uploader(UploadConfig config) : m_config(std::move(config)) {}

bool Uploader::Http(const std::string& localPath, const std::string& remotePath,
                    const std::string& host, const std::string& account,
                    const std::string& password, bool firstAttempt) const {
    bool read = false;
    const std::string bytes = readAll(localPath, &read);
    if (!read || host.empty() || !safePath(remotePath))
        return false;
    const std::string trust = trustedAuthorities(m_config);
    Easy easy = makeEasy(m_config, account, password, trust);
    if (!easy)
        return false;
    CURL* e = easy.get();
    const std::string url = "https://" + host + "/upload/" + remotePath;
    Answer answer;
    curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/octet-stream");
    headers =
        curl_slist_append(headers, firstAttempt ? "X-Upload-Attempt: 1" : "X-Upload-Attempt: 2");
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headerList(headers,
                                                                           &curl_slist_free_all);
    curl_easy_setopt(e, CURLOPT_URL, url.c_str());
    curl_easy_setopt(e, CURLOPT_HTTPAUTH, long(CURLAUTH_BASIC));
    curl_easy_setopt(e, CURLOPT_POST, 1L);
    curl_easy_setopt(e, CURLOPT_POSTFIELDS, bytes.data());
    curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(bytes.size()));
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &collect);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &answer);
    if (!firstAttempt) {
        curl_easy_setopt(e, CURLOPT_FRESH_CONNECT, 1L);
        curl_easy_setopt(e, CURLOPT_FORBID_REUSE, 1L);
    }
    if (curl_easy_perform(e) != CURLE_OK || answer.tooLong)
        return false;
    long status = 0;
    curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &status);
    const std::string expected =
        "RECEIVED " + remotePath + " " + std::to_string(bytes.size()) + " " + sha256Hex(bytes);
    std::string body = answer.body;
    while (!body.empty() && (body.back() == '\n' || body.back() == '\r'))
        body.pop_back();
    return status == 200 && body == expected;
}

bool Uploader::Ftp(bool secure, const std::string& localPath, const std::string& fileName,
                   const std::string& host, const std::string& folder, const std::string& account,
                   const std::string& password) const {
    bool read = false;
    const std::string bytes = readAll(localPath, &read);
    if (!read || host.empty() || !safeSegment(fileName) || !safePath(folder))
        return false;
    const std::string trust = trustedAuthorities(m_config);
    Easy easy = makeEasy(m_config, account, password, trust);
    if (!easy)
        return false;
    CURL* e = easy.get();
    const std::string url = "ftp://" + host + "/" + folder + "/" + fileName;
    Source source{&bytes};
    curl_easy_setopt(e, CURLOPT_URL, url.c_str());
    curl_easy_setopt(e, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(e, CURLOPT_READFUNCTION, &supply);
    curl_easy_setopt(e, CURLOPT_READDATA, &source);
    curl_easy_setopt(e, CURLOPT_INFILESIZE_LARGE, curl_off_t(bytes.size()));
    curl_easy_setopt(e, CURLOPT_FTP_CREATE_MISSING_DIRS, long(CURLFTP_CREATE_DIR));
    if (secure)
        curl_easy_setopt(e, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
    return curl_easy_perform(e) == CURLE_OK && source.at == bytes.size();
}

} // namespace qv::transmit
