#include "online/efilefile.h"

#include "document/taxdoc.h"
#include "modules/modulelist.h"
#include "modules/taxmodule.h"
#include "online/efilename.h"
#include "online/transmitterlink.h"
#include "platform/paths.h"
#include "storage/memdatafile.h"

#include <sys/stat.h>

namespace qv::efile {
namespace {

// The return copy the transmitter reads carries no history: neither the history list nor
// the interview's page stack.
bool stripHistory(const std::string& copyPath) {
    CMemDataFile copy;
    if (copy.Open(copyPath) != 1)
        return false;
    copy.Remove("AppF02PtrArray");
    copy.Remove("AppFinal02History");
    const bool saved = copy.Save() == 1;
    copy.Close();
    return saved;
}

// Steps that run with the work files in place; the caller removes them afterwards.
std::string buildAndPack(const TransmitterLink& transmitter, const std::string& folder,
                         const std::string& target) {
    const std::string work1 = folder + "temp1.fil";
    const std::string work2 = folder + "temp2.fil";
    // A copy that could not be stripped would carry the history out: no e-file file then.
    if (!stripHistory(work1))
        return {};
    if (!transmitter.BuildEfile(work1, work2))
        return {};
    if (!transmitter.PackEfile(kPackKey, work2, target))
        return {};
    return target;
}

} // namespace

std::string EfilesFolder() {
    return pf::writableProgDir() + "EFiles/";
}

std::string SendFolder() {
    return pf::writableProgDir() + "SEND/";
}

std::string CreateEfileFile(CTaxDoc& doc, const TransmitterLink& transmitter) {
    CTaxModule* federal = doc.modules().federal();
    if (!federal || !federal->formManager())
        return {};
    CFormManager& fm = *federal->formManager();
    const std::string name = FileName(FederalText(fm, "TPSSN"), Suffix(fm));
    const std::string folder = EfilesFolder();
    if (!pf::makePrivateDir(folder))
        return {};
    // Filing what is on disk: a return that cannot be saved would go out stale.
    if (!doc.OnSaveDocument(doc.pathName()))
        return {};
    const std::string target = folder + name;
    pf::removeFile(target);
    const std::string work1 = folder + "temp1.fil";
    if (!pf::copyPrivateFile(doc.pathName(), work1))
        return {};
    const std::string result = buildAndPack(transmitter, folder, target);
    pf::removeFile(work1);
    pf::removeFile(folder + "temp2.fil");
    if (result.empty())
        pf::removeFile(target); // a half-written file is no e-file file
    else
        ::chmod(target.c_str(), 0600); // it holds SSNs and bank accounts, whoever wrote it
    return result;
}

} // namespace qv::efile
