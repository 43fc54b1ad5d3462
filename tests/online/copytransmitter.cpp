// A transmitter for tests: BuildEfile and PackEfile copy their input unchanged, so that the
// e-file file shows exactly the return copy the program handed over. Like the real one's
// libraries it runs code when loaded and unloaded and keeps thread-local state; it writes down
// on which thread the one ran and how long the other lived.

#include <quorva/transmitter.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace {

// Appends a line to a log in the program directory.
void note(const char* log, const std::string& line) {
    const char* dir = std::getenv("QUORVA_PROGDIR");
    std::ofstream(std::string(dir ? dir : ".") + "/" + log, std::ios::app) << line << '\n';
}

std::string whichThread() {
    return gettid() == getpid() ? "on the main thread" : "off the main thread";
}

// pftest_loads.log: where the library was loaded and unloaded.
struct LoadMark final {
    LoadMark() { note("pftest_loads.log", "loaded " + whichThread()); }
    ~LoadMark() { note("pftest_loads.log", "unloaded " + whichThread()); }
};

const LoadMark g_loadMark;

// pftest_threadstate.log: "made" when a thread first copies, "ended" when that thread ends.
class ThreadMark final {
public:
    ThreadMark() { note("pftest_threadstate.log", "made"); }
    ~ThreadMark() { note("pftest_threadstate.log", "ended"); }
    ThreadMark(const ThreadMark&) = delete;
    ThreadMark& operator=(const ThreadMark&) = delete;
    void touch() {}
};

thread_local ThreadMark t_mark;

int copy(const char* from, const char* to) {
    t_mark.touch();
    std::ifstream in(from, std::ios::binary);
    std::ofstream out(to, std::ios::binary | std::ios::trunc);
    return in && out && (out << in.rdbuf()) ? 1 : 0;
}

class CopyTransmitter final : public CEFTransmitter {
public:
    int Initialize() override { return 1; }
    void SetDetailsStore(CDetailsStore*) override {}
    void Unused2() override {}
    void Unused3() override {}
    int PackEfile(const char*, const char* in, const char* out) override { return copy(in, out); }
    void Unused5() override {}
    int BuildEfile(const char* in, const char* out) override { return copy(in, out); }
    void Unused7() override {}
    int FtpUpload(int, const char*, const char*, const char*, const char*, const char*,
                  const char*) override {
        return 0;
    }
    int HttpUpload(const char*, const char*, const char*, const char*, const char*, int) override {
        return 0;
    }
};

} // namespace

QUORVA_EXPORT CEFTransmitter* GetEFTransmitter() {
    static CopyTransmitter transmitter;
    return &transmitter;
}

QUORVA_EXPORT std::uint64_t QuorvaFileVersion() {
    return QuorvaMakeVersion(0, 1, 0, 0);
}
