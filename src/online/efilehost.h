#pragma once

#include <string>

class CTaxDoc;
struct CDetailsStore;

namespace qv {

struct AppSeams;

// The interview's e-file page commands: create and submit the e-file file, create it for
// later submission, the e-file options and the browser upload page. Fills the e-file seams
// when the main frame is set up.
class EfileHost final {
public:
    // `transmitterPath` empty: Transmit.so in the program directory.
    EfileHost(CTaxDoc& doc, CDetailsStore* store, AppSeams& seams,
              std::string transmitterPath = {});

    // IDC_CREATEEFFILE and IDC_CREATETRANSEFFILE. True when the interview goes on.
    bool CreateAndSubmit();
    // IDC_TRANSEFFILELATER. True when the interview goes on.
    bool CreateForLater();
    // IDC_ASPUPLOAD: the browser upload page for the return's e-file file.
    void OpenUploadPage();
    // Whether the federal return passes the e-file qualification worksheet.
    bool ReturnQualifies() const;

private:
    // The review left e-file alerts standing: the interview moves on to them instead.
    bool gatedByAlerts();
    // IP_ADDRESS and the filing-instruction pages, then the e-file file ("" on failure, with
    // the message shown).
    std::string prepareAndCreate();
    enum class Upload { Sent, Failed, Cancelled };
    // The HTTP attempts on the centre's server (the second over a fresh connection), then FTP.
    Upload uploadOnce(const std::string& path);
    bool copyToSend(const std::string& path);
    void storeAddress();
    void setFederalCheck(const char* name, bool on);
    void saveReturn();

    CTaxDoc& m_doc;
    CDetailsStore* m_store;
    std::string m_transmitterPath;
};

} // namespace qv
