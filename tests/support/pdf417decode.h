#pragma once

// Decodes PDF417 symbols with an independent decoder (Debian's python3-zxing-cpp) through
// tests/support/decode_pdf417.py. GTEST_SKIP-worthy when the decoder is not installed.
#include "testenv.h"

#include <QProcess>
#include <QStringList>

#include <string>
#include <vector>

namespace qvtest {

inline bool pdf417DecoderInstalled() {
    QProcess p;
    p.start("/usr/bin/python3", {"-c", "import zxingcpp, numpy"});
    return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// Every symbol found in the binary PGM pictures, in the order the decoder reports them.
inline std::vector<std::string> decodePdf417(const std::vector<std::string>& pgmFiles) {
    QStringList args{QString::fromStdString(sourceDir() + "tests/support/decode_pdf417.py")};
    for (const std::string& f : pgmFiles)
        args << QString::fromStdString(f);
    QProcess p;
    p.start("/usr/bin/python3", args);
    p.waitForFinished(300000);
    const std::string out = p.readAllStandardOutput().toStdString();
    std::vector<std::string> symbols;
    std::size_t at = 0;
    const std::string mark = "\n----\n";
    for (std::size_t end; (end = out.find(mark, at)) != std::string::npos; at = end + mark.size())
        symbols.push_back(out.substr(at, end - at));
    return symbols;
}

} // namespace qvtest
