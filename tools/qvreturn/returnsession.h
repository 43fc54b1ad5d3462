#pragma once

#include "core/historylist.h"
#include "core/pagestack.h"
#include "document/taxdoc.h"
#include "fields/detailsstorehost.h"
#include "modules/modulelist.h"
#include "storage/memdatafile.h"

#include <memory>
#include <string>

namespace qvreturn {

// The engine without a window: the module list, the return file and the return document,
// with message boxes written to standard error instead of shown.
class ReturnSession final {
public:
    ReturnSession();
    ~ReturnSession();

    // False with the reason on standard error.
    bool loadModules();
    bool create(const std::string& path);
    bool open(const std::string& path);
    bool save();

    CModuleList& modules() { return m_modules; }
    CTaxDoc& document() { return m_doc; }
    CDetailsStoreHost& store() { return *m_store; }

private:
    CMemDataFile m_file;
    CModuleList m_modules;
    std::unique_ptr<CDetailsStoreHost> m_store;
    qv::HistoryList m_history;
    qv::PageStack m_pages;
    CTaxDoc m_doc;
    std::string m_path;
};

} // namespace qvreturn
