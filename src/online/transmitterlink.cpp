#include "online/transmitterlink.h"

#include "platform/library.h"
#include "platform/paths.h"

#include <quorva/transmitter.h>

#include <thread>

namespace qv::efile {

namespace {

int stopRequested(void* flag) {
    return static_cast<const std::atomic<bool>*>(flag)->load() ? 1 : 0;
}

} // namespace

TransmitterLink::TransmitterLink(CDetailsStore* store, std::string libraryPath,
                                 const std::atomic<bool>* stop)
    : m_store(store), m_libraryPath(std::move(libraryPath)), m_stop(stop) {}

// Transmit.so's libraries keep thread-local state: libgnutls (loaded with libcurl) makes a
// block of it in the thread that unloads it, from its destructor. A thread that outlives the
// library would keep a block of a library that is gone, and the calling thread is usually the
// program's main thread, which lives to the end. So the library is loaded, used and unloaded on
// a thread of its own, joined before run() returns; the caller waits as it did for the
// operation itself.
bool TransmitterLink::run(const std::function<int(CEFTransmitter&)>& operation) const {
    int result = 0;
    std::thread worker([&] { result = runOnThisThread(operation); });
    worker.join();
    return result != 0;
}

int TransmitterLink::runOnThisThread(const std::function<int(CEFTransmitter&)>& operation) const {
    if (m_stop && m_stop->load())
        return 0;
    pf::Library* library =
        pf::Library::load(m_libraryPath.empty() ? pf::progDir() + "Transmit.so" : m_libraryPath);
    if (!library)
        return 0;
    const auto get = reinterpret_cast<GetEFTransmitterProc>(library->resolve("GetEFTransmitter"));
    CEFTransmitter* transmitter = get ? get() : nullptr;
    const auto setCheck =
        reinterpret_cast<SetTransmitCancelCheckProc>(library->resolve("SetTransmitCancelCheck"));
    if (setCheck && m_stop)
        setCheck(&stopRequested, const_cast<std::atomic<bool>*>(m_stop));
    int result = 0;
    if (transmitter && transmitter->Initialize()) {
        transmitter->SetDetailsStore(m_store);
        result = operation(*transmitter);
    }
    if (setCheck && m_stop)
        setCheck(nullptr, nullptr);
    library->release();
    return result;
}

bool TransmitterLink::BuildEfile(const std::string& returnPath,
                                 const std::string& outputPath) const {
    return run(
        [&](CEFTransmitter& t) { return t.BuildEfile(returnPath.c_str(), outputPath.c_str()); });
}

bool TransmitterLink::PackEfile(const std::string& key, const std::string& inputPath,
                                const std::string& outputPath) const {
    return run([&](CEFTransmitter& t) {
        return t.PackEfile(key.c_str(), inputPath.c_str(), outputPath.c_str());
    });
}

bool TransmitterLink::HttpUpload(const std::string& localPath, const std::string& remotePath,
                                 const std::string& host, const std::string& account,
                                 const std::string& password, bool firstAttempt) const {
    return run([&](CEFTransmitter& t) {
        return t.HttpUpload(localPath.c_str(), remotePath.c_str(), host.c_str(), account.c_str(),
                            password.c_str(), firstAttempt ? 1 : 0);
    });
}

bool TransmitterLink::FtpUpload(const std::string& localPath, const std::string& fileName,
                                const std::string& host, const std::string& folder,
                                const std::string& account, const std::string& password) const {
    return run([&](CEFTransmitter& t) {
        return t.FtpUpload(1, localPath.c_str(), fileName.c_str(), host.c_str(), folder.c_str(),
                           account.c_str(), password.c_str());
    });
}

} // namespace qv::efile
