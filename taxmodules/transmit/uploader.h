#pragma once

#include "uploadconfig.h"

#include <quorva/transmitter.h>

#include <string>

namespace qv::transmit {

// The check every transfer calls while it runs (see SetTransmitCancelCheck); null clears it.
void SetCancelCheck(TransmitCancelCheck check, void* context);

// Uploads over libcurl with the account and password as the login; certificates are checked
// against the system's authorities and the configured CA file. No transfer writes anything
// anywhere but to the server, the password least of all.
class Uploader final {
public:
    explicit Uploader(UploadConfig config);

    // POST of the file's bytes to https://HOST/upload/REMOTEPATH. Uploaded only when the
    // service answers 200 with "RECEIVED <remote path> <size> <sha-256 of the file>"; any
    // other, longer, cut or late answer fails. A retry (`firstAttempt` false) goes over a
    // fresh connection and says so in the X-Upload-Attempt header.
    bool Http(const std::string& localPath, const std::string& remotePath, const std::string& host,
              const std::string& account, const std::string& password, bool firstAttempt) const;
    // STOR of the file as ftp://HOST/FOLDER/NAME; `secure` requires TLS on the control and
    // data connections (AUTH TLS). The folder is made when missing.
    bool Ftp(bool secure, const std::string& localPath, const std::string& fileName,
             const std::string& host, const std::string& folder, const std::string& account,
             const std::string& password) const;

private:
    UploadConfig m_config;
};

} // namespace qv::transmit
