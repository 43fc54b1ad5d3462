#pragma once

#include <atomic>
#include <functional>
#include <string>

struct CDetailsStore;
struct CEFTransmitter;

namespace qv::efile {

// The program's way to the outside transmitter Transmit.so. Every operation loads the library
// (or takes it when already loaded), gets the object, initializes it, hands it the details
// store, runs the one operation and unloads the library again, all on a thread that ends
// before the operation returns. A library that is missing or fails to load or initialize fails
// the operation.
class TransmitterLink final {
public:
    // `libraryPath` empty: Transmit.so in the program directory. With a `stop` flag (set by
    // another thread) an operation does not start once it is set and a transfer under way
    // ends, when the library offers SetTransmitCancelCheck.
    explicit TransmitterLink(CDetailsStore* store, std::string libraryPath = {},
                             const std::atomic<bool>* stop = nullptr);

    bool BuildEfile(const std::string& returnPath, const std::string& outputPath) const;
    bool PackEfile(const std::string& key, const std::string& inputPath,
                   const std::string& outputPath) const;
    bool HttpUpload(const std::string& localPath, const std::string& remotePath,
                    const std::string& host, const std::string& account,
                    const std::string& password, bool firstAttempt) const;
    bool FtpUpload(const std::string& localPath, const std::string& fileName,
                   const std::string& host, const std::string& folder, const std::string& account,
                   const std::string& password) const;

private:
    bool run(const std::function<int(CEFTransmitter&)>& operation) const;
    int runOnThisThread(const std::function<int(CEFTransmitter&)>& operation) const;

    CDetailsStore* m_store;
    std::string m_libraryPath;
    const std::atomic<bool>* m_stop;
};

} // namespace qv::efile
