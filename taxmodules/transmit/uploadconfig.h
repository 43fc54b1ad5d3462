#pragma once

#include <string>

namespace qv::transmit {

// The transmitter's own settings, read from Transmit.ini in the program directory, section
// [Transmit]: TimeoutSeconds, the longest wait without progress (60); ConnectTimeoutSeconds
// (20). A missing file or entry keeps the default. Trust is the system's authorities only; a
// build made with QV_TEST_CA_HOOK adds the CA file QUORVA_TEST_CA names (the test services').
struct UploadConfig {
    std::string caFile;
    long timeoutSeconds = 60;
    long connectTimeoutSeconds = 20;

    static UploadConfig Load();
};

} // namespace qv::transmit
