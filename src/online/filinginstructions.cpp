#include "online/filinginstructions.h"

#include "document/taxdoc.h"
#include "html/parser/pagepreprocessor.h"
#include "modules/modulelist.h"
#include "modules/taxmodule.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "script/modulelistset.h"
#include "storage/datafile.h"
#include "storage/memdatafile.h"

#include <exception>
#include <vector>

namespace qv::efile {
namespace {

struct PageSource {
    std::string archive; // file name in the program directory
    std::string entry;   // source entry without its FILE_ prefix
    std::string target;  // entry of the return
};

PageSource sourceOf(CTaxModule& module) {
    if (module.IsFederal())
        return {"TAX GUIDE.DAT", "USWEFFILINGINST", "EF_USWEFFILINGINST"};
    const std::string name = pf::upper(module.GetModuleName());
    return {name + " INSTRUCTIONS.DAT", name + "WEFFILINGINST", "EF_" + name + "WEFFILINGINST"};
}

// 1 when the page was stored or the archive or its entry is missing; 0 when reading failed.
int storePage(CTaxDoc& doc, CTaxModule& module, const ModuleSet& set) {
    const PageSource source = sourceOf(module);
    CDataFile archive;
    if (archive.Open(pf::findFile(pf::progDir() + source.archive)) != 1)
        return 1;
    try {
        const std::string entry = "FILE_" + source.entry;
        const std::uint32_t length = archive.GetLength(entry);
        if (length > 0) {
            std::string page(length, '\0');
            if (!archive.Get(entry, page.data())) {
                archive.Close();
                return 0;
            }
            PagePreprocessor preprocessor;
            preprocessor.setModules(&set);
            preprocessor.setFallbackManager(module.formManager());
            preprocessor.setCurrentCopy(nullptr);
            std::string html;
            preprocessor.Preprocess(html, page);
            doc.dataFile().Put(source.target, html.data(), std::uint32_t(html.size()));
            doc.SetReturnModified(true);
        }
    } catch (const std::exception&) {
        archive.Close();
        return 0;
    }
    archive.Close();
    return 1;
}

} // namespace

int BuildFilingInstructions(CTaxDoc& doc) {
    CModuleList& modules = doc.modules();
    const ModuleListSet set(modules);
    int result = 1;
    for (int n = 1; n <= modules.GetCount(); ++n) {
        CTaxModule* module = modules.GetByNumber(n);
        if (module && module->IsActive() && !storePage(doc, *module, set))
            result = 0;
    }
    return result;
}

} // namespace qv::efile
