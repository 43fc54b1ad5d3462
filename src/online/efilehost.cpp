#include "online/efilehost.h"

#include "core/appseams.h"
#include "core/appsettings.h"
#include "core/browser.h"
#include "document/taxdoc.h"
#include "modules/fieldhelpers.h"
#include "modules/modulelist.h"
#include "modules/taxmodule.h"
#include "online/efilefile.h"
#include "online/efilename.h"
#include "online/efileoptions.h"
#include "online/efileservers.h"
#include "online/filinginstructions.h"
#include "online/transmitterlink.h"
#include "platform/hostaddress.h"
#include "platform/http.h"
#include "platform/messagebox.h"
#include "platform/misc.h"
#include "platform/networktask.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "storage/memdatafile.h"

#include <quorva/field.h>
#include <quorva/formcopy.h>
#include <quorva/formmanager.h>

namespace qv {
namespace {

constexpr const char* kCreateFailed =
    "Unable to create electronic return file.\r\n\r\n"
    "Note: In order to create and submit an electronic return file, "
    "you must have Internet Explorer 4.0, or later, installed on your computer. "
    "To resolve this issue, you may wish to download and install the latest version of "
    "Internet Explorer.";
constexpr const char* kSubmitted =
    "The submission of the return(s) is complete. You will receive E-mail notifications "
    "over the next 24-48 hours, confirming the status of the return(s).";
constexpr const char* kRetry =
    "Unable to submit e-file(s).\r\n\r\nNote: If an Internet connection has not yet been "
    "established, "
    "you may want to establish an Internet connection prior to submitting e-file(s). Also, if "
    "you are running any "
    "sort of 'personal firewall' applications, you may want to disable them prior to "
    "submitting e-file(s)."
    "\r\n\r\nWould you like to try submitting e-file(s) again?";
constexpr const char* kNoSendFolder =
    "Unable to create Send directory.\nPlease verify you have room on your drive.";
constexpr const char* kReady =
    "E-file(s) successfully created and ready to submit. "
    "To submit the e-file(s), just select the Preparer Menu, then choose Submit E-files.";
constexpr const char* kSendCopyFailed =
    "Unable to copy electronic return file to the 'Send' directory.";

} // namespace

EfileHost::EfileHost(CTaxDoc& doc, CDetailsStore* store, AppSeams& seams,
                     std::string transmitterPath)
    : m_doc(doc), m_store(store), m_transmitterPath(std::move(transmitterPath)) {
    seams.createEfile = [this](bool submit) {
        return submit ? CreateAndSubmit() : CreateForLater();
    };
    seams.openEfileUploadPage = [this] { OpenUploadPage(); };
    seams.setEfileOptions = [this] { efile::SetEfileOptions(m_doc.modules()); };
    seams.returnQualifiesForEfile = [this] { return ReturnQualifies(); };
}

bool EfileHost::gatedByAlerts() {
    CTaxModule* federal = m_doc.modules().federal();
    if (!federal || !federal->GetFieldFlag("EFAlerted") || federal->GetFieldFlag("EFByPass"))
        return false;
    setFederalCheck("Otherma", true);
    return true;
}

void EfileHost::storeAddress() {
    const std::string address = pf::localHostAddress();
    if (!address.empty())
        m_doc.dataFile().Put("IP_ADDRESS", address.data(), std::uint32_t(address.size()));
}

void EfileHost::setFederalCheck(const char* name, bool on) {
    if (CTaxModule* federal = m_doc.modules().federal())
        SetFieldByName(*federal, name, on);
}

void EfileHost::saveReturn() {
    m_doc.OnSaveDocument(m_doc.pathName());
}

std::string EfileHost::prepareAndCreate() {
    storeAddress();
    efile::BuildFilingInstructions(m_doc);
    const efile::TransmitterLink transmitter(m_store, m_transmitterPath);
    const std::string path = efile::CreateEfileFile(m_doc, transmitter);
    if (path.empty())
        pf::messageBox(kCreateFailed, pf::MB_OK | pf::MB_ICONEXCLAMATION);
    return path;
}

// The three attempts run off the window's thread under one overall deadline
// (Online/NetworkDeadlineSeconds); the task's window offers Cancel.
EfileHost::Upload EfileHost::uploadOnce(const std::string& path) {
    CTaxModule* federal = m_doc.modules().federal();
    const efile::UploadRoute route =
        efile::RouteForServiceCenter(federal ? federal->GetFieldText("ServiceCenter") : "");
    const efile::UploadServers servers = efile::UploadServers::FromSettings();
    const std::string name = pf::fileName(path);
    const std::string remote = route.folder + "/" + name;
    const std::string& http = servers.http(route.server);
    const std::string& ftp = servers.ftp(route.server);
    bool uploaded = false;
    const pf::NetworkTask::Outcome outcome = pf::NetworkTask::run(
        "Submit E-files", "Sending " + name + " to the filing service...", pf::networkDeadlineMs(),
        [&](pf::NetworkJob& job) {
            const efile::TransmitterLink transmitter(m_store, m_transmitterPath, &job.stop());
            uploaded = transmitter.HttpUpload(path, remote, http, servers.account, servers.password,
                                              true) ||
                       transmitter.HttpUpload(path, remote, http, servers.account, servers.password,
                                              false) ||
                       transmitter.FtpUpload(path, name, ftp, route.folder, servers.account,
                                             servers.password);
        });
    // A receipt that came in as the user cancelled still means the file went through.
    if (uploaded)
        return Upload::Sent;
    return outcome == pf::NetworkTask::Cancelled ? Upload::Cancelled : Upload::Failed;
}

bool EfileHost::CreateAndSubmit() {
    pf::WaitCursor wait;
    if (gatedByAlerts())
        return true;
    const std::string path = prepareAndCreate();
    bool uploaded = false;
    while (!path.empty()) {
        const Upload upload = uploadOnce(path);
        uploaded = upload == Upload::Sent;
        if (uploaded) {
            pf::messageBox(kSubmitted, pf::MB_OK | pf::MB_ICONINFORMATION);
            break;
        }
        // The user's own Cancel needs no question whether to try again.
        if (upload == Upload::Cancelled ||
            pf::messageBox(kRetry, pf::MB_YESNO | pf::MB_ICONQUESTION) != pf::IDYES)
            break;
    }
    setFederalCheck("EFileFTPOK", uploaded);
    saveReturn();
    return !path.empty();
}

bool EfileHost::copyToSend(const std::string& path) {
    if (!pf::makePrivateDir(efile::SendFolder())) {
        pf::messageBox(kNoSendFolder, pf::MB_OK | pf::MB_ICONEXCLAMATION);
        return false;
    }
    if (!pf::copyPrivateFile(path, efile::SendFolder() + pf::fileName(path))) {
        pf::messageBox(kSendCopyFailed, pf::MB_OK | pf::MB_ICONEXCLAMATION);
        return false;
    }
    pf::messageBox(kReady, pf::MB_OK | pf::MB_ICONINFORMATION);
    return true;
}

bool EfileHost::CreateForLater() {
    pf::WaitCursor wait;
    if (gatedByAlerts())
        return true;
    const std::string path = prepareAndCreate();
    const bool copied = !path.empty() && copyToSend(path);
    setFederalCheck("EFileFTPOK", copied);
    return copied;
}

void EfileHost::OpenUploadPage() {
    std::string address = settings::getString("Online", "ASPUpload_Final");
    CTaxModule* federal = m_doc.modules().federal();
    CFormManager* fm = federal ? federal->formManager() : nullptr;
    const std::string ssn = fm ? efile::FederalText(*fm, "TPSSN") : std::string();
    std::string digits = ssn;
    std::erase(digits, '-');
    if (fm && !digits.empty()) {
        const std::string name = efile::UploadPageFileName(ssn, efile::Suffix(*fm));
        address += "&path=" + pf::upper(pf::writableProgDir() + "EFILES/" + name);
    }
    OpenUrl(address);
}

bool EfileHost::ReturnQualifies() const {
    CTaxModule* federal = m_doc.modules().federal();
    CFormManager* fm = federal ? federal->formManager() : nullptr;
    const int form = fm ? fm->FindForm("USWEFQual") : 0;
    CFormCopy* copy = form ? fm->FindFormCopy(form, 1) : nullptr;
    const int number = copy ? fm->FindField(form, "QUALIFIES", 0) : 0;
    CField* field = number ? copy->GetField(number) : nullptr;
    return field && field->IsSet();
}

} // namespace qv
