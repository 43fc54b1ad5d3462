// Transmit.so: the reference e-file transmitter. It reads a copy of the return file, writes the
// electronic return as XML (efile2002.xsd), seals it, and uploads it over HTTPS or FTPS.

#include "efilexml.h"
#include "returnreader.h"
#include "seal.h"
#include "uploadconfig.h"
#include "uploader.h"

#include <quorva/transmitter.h>

#include <curl/curl.h>

#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace {

using namespace qv::transmit;

bool readFile(const char* path, std::string& bytes) {
    std::ifstream in(path ? path : "", std::ios::binary);
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// Written whole or not at all: a failed write leaves no file behind. The files hold SSNs
// and bank accounts, so a new one is the owner's alone (0600) whatever the umask.
bool writeFile(const char* path, const std::string& bytes) {
    if (!path || !*path)
        return false;
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    std::size_t done = 0;
    while (fd >= 0 && done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0)
            break;
        done += std::size_t(n);
    }
    if (fd >= 0 && ::close(fd) == 0 && done == bytes.size())
        return true;
    std::remove(path);
    return false;
}

std::string text(const char* s) {
    return s ? s : "";
}

// libcurl's global state lives as long as the library: made on the first Initialize, freed
// when the program unloads the library.
class CurlGlobal final {
public:
    bool start() {
        if (!m_started)
            m_started = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
        return m_started;
    }
    ~CurlGlobal() {
        if (m_started)
            curl_global_cleanup();
    }

private:
    bool m_started = false;
};

CurlGlobal g_curl;

class Transmitter final : public CEFTransmitter {
public:
    int Initialize() override { return g_curl.start() ? 1 : 0; }
    // Line items do not travel in the electronic return; the store is kept for the interface.
    void SetDetailsStore(CDetailsStore* store) override { m_store = store; }
    void Unused2() override {}
    void Unused3() override {}
    int PackEfile(const char* key, const char* inputPath, const char* outputPath) override {
        std::string document, sealed;
        return readFile(inputPath, document) && Seal(text(key), document, sealed) &&
               writeFile(outputPath, sealed);
    }
    void Unused5() override {}
    int BuildEfile(const char* returnPath, const char* outputPath) override {
        ReturnData data;
        std::string xml;
        return ReadReturn(text(returnPath), data) && WriteEfileXml(data, xml) &&
               writeFile(outputPath, xml);
    }
    void Unused7() override {}
    int FtpUpload(int secure, const char* localPath, const char* fileName, const char* host,
                  const char* folder, const char* account, const char* password) override {
        return Uploader(UploadConfig::Load())
            .Ftp(secure != 0, text(localPath), text(fileName), text(host), text(folder),
                 text(account), text(password));
    }
    int HttpUpload(const char* localPath, const char* remotePath, const char* host,
                   const char* account, const char* password, int firstAttempt) override {
        return Uploader(UploadConfig::Load())
            .Http(text(localPath), text(remotePath), text(host), text(account), text(password),
                  firstAttempt != 0);
    }

private:
    CDetailsStore* m_store = nullptr;
};

} // namespace

QUORVA_EXPORT CEFTransmitter* GetEFTransmitter() {
    static Transmitter transmitter;
    return &transmitter;
}

QUORVA_EXPORT void SetTransmitCancelCheck(TransmitCancelCheck check, void* context) {
    qv::transmit::SetCancelCheck(check, context);
}

QUORVA_EXPORT std::uint64_t QuorvaFileVersion() {
    return QuorvaMakeVersion(1, 0, 0, 0);
}
