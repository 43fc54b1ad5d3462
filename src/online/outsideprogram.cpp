#include "online/outsideprogram.h"

#include "platform/misc.h"
#include "platform/paths.h"
#include "platform/shell.h"

#include <filesystem>
#include <utility>

namespace qv {

COutsideProgram::COutsideProgram(std::string fileName, std::string windowTitle)
    : m_fileName(std::move(fileName)), m_windowTitle(std::move(windowTitle)) {}

COutsideProgram COutsideProgram::StateDownloader() {
    return COutsideProgram("2002StDl.exe", "Quorva State Download");
}

COutsideProgram COutsideProgram::Updater() {
    return COutsideProgram("2002Upd.exe", "Check for Quorva Updates");
}

// Always an absolute path into the program folder: a helper is never looked for anywhere else.
std::string COutsideProgram::path() const {
    return std::filesystem::absolute(pf::progDir() + m_fileName).string();
}

COutsideProgram::Result COutsideProgram::Run(const std::string& parameters) const {
    pf::WaitCursor wait;
    if (pf::raiseStartedProgram(m_windowTitle))
        return Raised;
    return pf::startProgram(path(), {parameters}, m_windowTitle) ? Started : NotFound;
}

} // namespace qv
