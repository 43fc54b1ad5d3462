#pragma once

#include <string>

namespace qv::transmit {

// The transmitter's own settings, read from Transmit.ini in the program directory, section
// [Transmit]: CAFile, a PEM file of authorities trusted besides the system's (how a test
// service's own CA is trusted); TimeoutSeconds, the longest wait without progress (60);
// ConnectTimeoutSeconds (20). A missing file or entry keeps the default.
struct UploadConfig {
    std::string caFile;
    long timeoutSeconds = 60;
    long connectTimeoutSeconds = 20;

    static UploadConfig Load();
};

} // namespace qv::transmit
