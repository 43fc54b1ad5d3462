#pragma once

#include "platform/http.h"
#include "tallyfeed/sale.h"
#include "tallyfeed/serviceconfig.h"

#include <quorva/tallyfeeder.h>

#include <string>
#include <vector>

namespace pf {
class NetworkJob;
}

namespace tf {

// One import: login, request, the Processing dialog reading the answer, the selection and
// the copies. The login repeats while the service refuses it; any other failure ends the
// import with the general message and leaves the return as it was.
class CGainsImporter final : public CTallyfeeder {
public:
    int Import(CFormManager* federal) override;
    // The exchange with the service and the reading of its answer; runs on the Processing
    // dialog's worker thread.
    void ReadAnswer() override;

private:
    void retrieve(const std::string& loginId, const std::string& password);
    void readLines(pf::Http& http);
    void serviceMessage(const std::string& message);
    void takeAnswer();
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
    // What the worker thread reads and writes while the Processing dialog is up; the window's
    // thread touches it only before the dialog and after it has ended.
    struct Answer {
        std::string failure; // the network layer's sentence
        int status = 0;
        bool serviceError = false;
        std::string message;
        std::string fault;
        std::vector<Sale> sales;
    };
    pf::HttpRequest m_request;
    pf::NetworkJob* m_job = nullptr;
    Answer m_answer;
    std::string m_reason;
};

inline constexpr const char* kErrorMessage =
    "There was an Error in the process, your information was not imported!";

} // namespace tf
