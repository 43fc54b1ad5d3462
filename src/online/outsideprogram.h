#pragma once

#include <string>

namespace qv {

// One of the product's own programs in the program directory (the state downloader, the
// updater). Only one window of each is wanted: while one runs, starting it again brings that
// window to the front instead.
class COutsideProgram final {
public:
    enum Result { Raised, Started, NotFound };

    COutsideProgram(std::string fileName, std::string windowTitle);

    // The program directory + the file name, as the user is told when it is missing.
    std::string path() const;
    Result Run(const std::string& parameters) const;

    static COutsideProgram StateDownloader();
    static COutsideProgram Updater();

private:
    std::string m_fileName;
    std::string m_windowTitle;
};

} // namespace qv
