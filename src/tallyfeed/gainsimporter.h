#pragma once

#include "tallyfeed/sale.h"
#include "tallyfeed/serviceconfig.h"

#include <quorva/tallyfeeder.h>

#include <string>
#include <vector>

namespace pf {
class Http;
}

namespace tf {

class CProcessingDlg;

// One import: login, request, the Processing dialog reading the answer, the selection and
// the copies. The login repeats while the service refuses it; any other failure ends the
// import with the general message and leaves the return as it was.
class CGainsImporter final : public CTallyfeeder {
public:
    int Import(CFormManager* federal) override;
    void ReadAnswer() override;

private:
    void retrieve(const std::string& loginId, const std::string& password);
    void readLines(pf::Http& http);
    void serviceMessage(const std::string& message);
    void chooseAndCreate();
    bool confirmDoubtfulSales() const;
    // Sets the error flag; `reason` is shown under the general message.
    void fail(const std::string& reason);

    bool m_error = false;
    bool m_retryLogin = false;
    bool m_imported = false;
    CFormManager* m_federal = nullptr;
    ServiceConfig m_config;
    std::vector<Sale> m_sales;
    pf::Http* m_http = nullptr;             // the open request while the answer is read
    CProcessingDlg* m_processing = nullptr; // the dialog reading it
    std::string m_reason;
};

inline constexpr const char* kErrorMessage =
    "There was an Error in the process, your information was not imported!";

} // namespace tf
