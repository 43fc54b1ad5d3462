// A transmitter for tests: BuildEfile and PackEfile copy their input unchanged, so that the
// e-file file shows exactly the return copy the program handed over.

#include <quorva/transmitter.h>

#include <fstream>

namespace {

int copy(const char* from, const char* to) {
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
