/*
 * Drives the interview's e-file Send page end to end against the filing test service. SetUp builds
 * one reference return in a fresh application. Each test then presses one of the page's commands
 * through press() and checks the results: the e-file file in EFiles, the copies the service stored
 * under its http or ftp folders, the EFileFTPOK flag, and the message boxes registered beforehand
 * with qvtest::expectBox. EfileService::command switches the service's modes between presses, and
 * pointAt sends both host pairs in the settings to other ports. unseal opens the sealed file
 * independently so its XML can be validated and searched.
 */
#include "efileservice.h"

#include "app/frame/mainframe.h"
#include "app/frame/taxapp.h"
#include "app/hosts/interviewviewhost.h"
#include "core/appseams.h"
#include "document/taxdoc.h"
#include "modules/fieldhelpers.h"
#include "modules/modulelist.h"
#include "modules/taxmodule.h"
#include "online/efilefile.h"
#include "online/transmitterlink.h"
#include "platform/dialogs.h"
#include "platform/hostaddress.h"
#include "platform/messagebox.h"
#include "platform/networktask.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "platform/shell.h"
#include "platform/text.h"
#include "script/interviewengine.h"
#include "storage/memdatafile.h"
#include "testenv.h"
#include "views/taxview.h"

#include <quorva/field.h>
#include <quorva/formcopy.h>
#include <quorva/formmanager.h>

#include <QApplication>
#include <QCryptographicHash>
#include <QDialog>
#include <QMessageAuthenticationCode>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>

namespace fs = std::filesystem;

namespace {

// The texts of the boxes the tests expect: kSubmitted after an upload succeeds, kRetry when every
// path failed, kReady after the file is kept for later, and kCreateFailed when the transmitter
// library is absent.
constexpr const char* kSubmitted =
    "The submission of the return(s) is complete. You will receive E-mail notifications over "
    "the next 24-48 hours, confirming the status of the return(s).";
constexpr const char* kRetry =
    "Unable to submit e-file(s).\r\n\r\nNote: If an Internet connection has not yet been "
    "established, you may want to establish an Internet connection prior to submitting "
    "e-file(s). Also, if you are running any sort of 'personal firewall' applications, you may "
    "want to disable them prior to submitting e-file(s).\r\n\r\nWould you like to try "
    "submitting e-file(s) again?";
constexpr const char* kReady =
    "E-file(s) successfully created and ready to submit. To submit the e-file(s), just select "
    "the Preparer Menu, then choose Submit E-files.";
constexpr const char* kCreateFailed =
    "Unable to create electronic return file.\r\n\r\nNote: In order to create and submit an "
    "electronic return file, you must have Internet Explorer 4.0, or later, installed on your "
    "computer. To resolve this issue, you may wish to download and install the latest version "
    "of Internet Explorer.";
// The file name this return's e-file file gets. efile() and stored() build paths from it, and the
// upload page test expects it upper-cased.
constexpr const char* kName = "12345678.9ef";

// Formats cents the way the XML carries amounts. For example, 5200000 gives "52000.00" and 123456
// gives "1234.56". The %02lld keeps 5 cents as ".05".
std::string dollars(std::int64_t cents) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%lld.%02lld", static_cast<long long>(cents / 100),
                  static_cast<long long>(cents % 100));
    return buffer;
}

// The document inside a sealed e-file file, checked the way the filing service checks it but
// with another implementation: HMAC-SHA256 over everything before the tag, then the length
// and zlib stream that qUncompress reads. Empty when the seal does not hold.
QByteArray unseal(const QByteArray& sealed) {
    // 41 is the smallest sealed file: the 5-byte header, the 4-byte length prefix that qUncompress
    // reads, and the 32-byte SHA-256 tag. Anything shorter, or with another header, is rejected
    // before hashing.
    if (sealed.size() < 41 || !sealed.startsWith(QByteArray("QVEF\x01", 5)))
        return {};
    // The tag covers the header together with the compressed body, so a changed header byte also
    // fails the check.
    const QByteArray body = sealed.left(sealed.size() - 32);
    const QByteArray tag =
        QMessageAuthenticationCode::hash(body, qv::efile::kPackKey, QCryptographicHash::Sha256);
    if (tag != sealed.right(32))
        return {};
    // mid(5) drops the header. qUncompress returns an empty array on a corrupt stream, which
    // callers treat the same as a broken seal.
    return qUncompress(body.mid(5));
}

// All tests share one service process but get a new application each, and the service is reset
// first so files stored by an earlier test are not seen.
class EfileJourney : public ::testing::Test {
protected:
    void SetUp() override {
        EfileService& service = EfileService::instance();
        // A service that failed to start leaves its reason in failure(). Asserting here stops
        // every test before it talks to ports that were never opened.
        ASSERT_EQ("", service.failure());
        // Empties both stores and the attempts log and puts both servers back into normal mode,
        // undoing the previous test's command() calls.
        ASSERT_TRUE(service.reset());
        pointAt(service.httpsPort(), service.ftpsPort());
        // Short waits keep the slow-service cases short; the service's CA is trusted through
        // the test build's hook (a settings file cannot widen trust).
        qvtest::writeFile(pf::progDir() + "Transmit.ini",
                          "[Transmit]\nTimeoutSeconds=1\nConnectTimeoutSeconds=3\n");
        // TearDown removes this variable again; ASettingsFileCannotWidenTrust also removes it
        // itself, before its press.
        setenv("QUORVA_TEST_CA", service.caFile().c_str(), 1);
        // The upload password is written only to the settings. The journey test later checks that
        // no other file holds it.
        pf::Profile::app().writeString("Online", "EFilePassword", EfileService::kPassword);
        pf::Profile::app().writeString("Modules", "IL", "1");
        app = std::make_unique<qv::CTaxApp>();
        // An ASSERT in SetUp ends the test, so no test body runs without an initialised
        // application.
        ASSERT_TRUE(app->InitInstance(qv::CTaxApp::parseArguments(QStringList{"quorva02"})));
        QApplication::processEvents();
        fillReferenceReturn();
    }
    void TearDown() override {
        // app is null when an assertion in SetUp stopped before it was made.
        if (app)
            app->ExitInstance();
        app.reset();
        unsetenv("QUORVA_TEST_CA");
    }

    void pointAt(int http, int ftp) {
        for (const char* n : {"1", "2"}) {
            pf::Profile::app().writeString("Online", std::string("EFileHttpHost") + n,
                                           "127.0.0.1:" + std::to_string(http));
            pf::Profile::app().writeString("Online", std::string("EFileFtpHost") + n,
                                           "127.0.0.1:" + std::to_string(ftp));
        }
    }

    CFormManager* federal() { return app->modules().federal()->formManager(); }
    // rfind(..., 0) == 0 is a prefix test: forms named IL... are looked up in the Illinois module,
    // and all others in the federal one. Returns null when the copy with that ordinal does not
    // exist.
    CField* field(const char* form, const char* name, int ordinal = 1) {
        CFormManager* fm = std::string(form).rfind("IL", 0) == 0
                               ? app->modules().FindByName("IL")->formManager()
                               : federal();
        const int kind = fm->FindForm(form);
        CFormCopy* copy = fm->GetFormCopy(kind, ordinal);
        return copy ? copy->GetField(fm->FindField(kind, name, 0)) : nullptr;
    }
    // After setting the text, the field is flagged as entered and holding a value, then refreshed.
    // A missing field fails the test and names the field.
    void set(const char* form, const char* name, const std::string& text) {
        CField* f = field(form, name);
        ASSERT_NE(nullptr, f) << name;
        f->SetText(text.c_str());
        f->SetFlag(FF_ENTERED | FF_HASVALUE, 1);
        f->Refresh();
    }
    // Returns the field's cents, or -1 when the form copy or field is missing.
    std::int64_t money(const char* form, const char* name) {
        CField* f = field(form, name);
        return f ? f->GetMoney() : -1;
    }
    bool federalFlag(const char* name) { return federal()->GetFieldFlag(name) != 0; }

    // A single filer in Illinois with one W-2 and a refund, filed through Andover.
    void fillReferenceReturn() {
        // The Illinois module is activated first; the document's <StateReturn state="IL"> and
        // IL1040 checks depend on it.
        app->modules().FindByName("IL")->SetActive(true);
        set("USF1040", "FNAME", "Ada");
        set("USF1040", "LNAME", "Lovelace");
        set("USF1040", "SSN", "123-45-6789");
        set("USW1040SUPP", "ADDRESS", "12 St. James's Square");
        set("USW1040SUPP", "CITY", "Springfield");
        set("USW1040SUPP", "STATENAME", "IL");
        set("USW1040SUPP", "ZIP", "62701");
        set("USW1040SUPP", "OCCUPATION", "Analyst");
        set("USW1040SUPP", "SPOCCUPATION", "Poet"); // left from an earlier joint return
        // The W-2 copy is added at ordinal 1 before its fields are set, because field() looks
        // copies up at ordinal 1 by default.
        CFormManager* fm = federal();
        ASSERT_NE(nullptr, fm->AddFormCopy(fm->FindForm("USDW2"), 1, 0));
        set("USDW2", "EMPLOYER", "Analytical Engines & Co");
        set("USDW2", "EIN", "12-3456789");
        set("USDW2", "WAGES", "52000.00");
        set("USDW2", "FEDWH", "9000.00");
        set("USDW2", "STATE", "IL");
        set("USDW2", "STWAGES", "52000.00");
        set("USDW2", "STWH", "1800.00");
        // The service centre decides the store folder: stored() looks under ANDOVER_02_FNL.
        CField* centre = fm->GetFieldByName("ServiceCenter");
        ASSERT_NE(nullptr, centre);
        centre->SetText("andover");
        centre->Refresh();
        // Both alert flags start cleared, so a press creates and files unless a test sets them.
        SetFieldByName(*app->modules().federal(), "EFAlerted", false);
        SetFieldByName(*app->modules().federal(), "EFByPass", false);
    }

    // Returns the name of the interview's current question, or an empty string when there is none.
    std::string shown() {
        Question* q = app->interview()->engine().currentQuestion();
        return q ? q->name : std::string();
    }
    // The interview's Send page, then one of its buttons; answers whether the page moved on.
    bool press(const char* command) {
        // The page is reopened on every press, so a test can press again after an earlier press
        // moved the interview on.
        app->seams().openInterview("IV_USStep6", "EFCreate");
        EXPECT_EQ("EFCreate", shown());
        app->interview()->currentView()->PageCommand(command, "");
        // Events queued by the command are handled before the current question is read back.
        QApplication::processEvents();
        return shown() != "EFCreate";
    }

    static std::string efile() { return pf::writableProgDir() + "EFiles/" + kName; }
    // kind is "http" or "ftp". store() already ends in '/', so this gives
    // <store>http/ANDOVER_02_FNL/12345678.9ef.
    static std::string stored(const char* kind) {
        return EfileService::instance().store() + kind + "/ANDOVER_02_FNL/" + kName;
    }

    std::unique_ptr<qv::CTaxApp> app;
};

// For each of the three commands, with EFAlerted set and Otherma cleared, the press still leaves
// the page and sets Otherma, but writes no e-file file.
TEST_F(EfileJourney, UnreviewedAlertsHoldTheFileBackAndTheInterviewMovesOn) {
    for (const char* command :
         {"IDC_CREATEEFFILE", "IDC_CREATETRANSEFFILE", "IDC_TRANSEFFILELATER"}) {
        SetFieldByName(*app->modules().federal(), "Otherma", false);
        SetFieldByName(*app->modules().federal(), "EFAlerted", true);
        EXPECT_TRUE(press(command)) << command;
        EXPECT_TRUE(federalFlag("Otherma")) << command;
        EXPECT_FALSE(fs::exists(efile())) << command;
    }
    // With the bypass set the same press creates and files.
    SetFieldByName(*app->modules().federal(), "EFAlerted", true);
    SetFieldByName(*app->modules().federal(), "EFByPass", true);
    // The box is registered before the press because it is shown during the press.
    qvtest::expectBox(kSubmitted, pf::IDOK);
    EXPECT_TRUE(press("IDC_CREATETRANSEFFILE"));
    EXPECT_TRUE(fs::exists(stored("http")));
}

TEST_F(EfileJourney, FiledOverHttpsThenFtpsThenKeptAndSentLater) {
    // Over HTTPS: the service holds the sealed file, which unseals to a valid return.
    qvtest::expectBox(kSubmitted, pf::IDOK, pf::MB_OK | pf::MB_ICONINFORMATION);
    EXPECT_TRUE(press("IDC_CREATEEFFILE"));
    // The copy kept in EFiles must be, byte for byte, the one the HTTPS receiver stored.
    const std::string sealed = qvtest::readFile(efile());
    ASSERT_FALSE(sealed.empty());
    EXPECT_EQ(sealed, qvtest::readFile(stored("http")));
    EXPECT_TRUE(federalFlag("EFileFTPOK"));
    const QByteArray xml = unseal(QByteArray::fromStdString(sealed));
    ASSERT_FALSE(xml.isEmpty());
    // The XML goes to a file so xmllint can validate it against the 2002 schema. xmllint's output
    // is captured in a file so a failure can print it next to the document.
    const std::string xmlPath = qvtest::env().root + "efile.xml";
    qvtest::writeFile(xmlPath, xml.toStdString());
    const std::string lintOut = qvtest::env().root + "xmllint.out";
    const std::string lint = "xmllint --noout --schema '" + qvtest::sourceDir() +
                             "taxmodules/transmit/efile2002.xsd' '" + xmlPath + "' >'" + lintOut +
                             "' 2>&1";
    EXPECT_EQ(0, std::system(lint.c_str())) << qvtest::readFile(lintOut) << xml.toStdString();
    const std::string doc = xml.toStdString();
    // The expected tax and refund are read back from the computed fields and formatted by
    // dollars(). The refund must be positive for the refund element to be checked.
    ASSERT_GT(money("USF1040", "L71a"), 0);
    for (const std::string& element :
         {std::string("<PrimarySSN>123-45-6789</PrimarySSN>"),
          std::string("<Line7Wages>52000.00</Line7Wages>"),
          std::string("<HomeAddress>12 St. James's Square</HomeAddress>"),
          std::string("<City>Springfield</City>"), std::string("<State>IL</State>"),
          std::string("<ZIPCode>62701</ZIPCode>"),
          std::string("<PrimaryOccupation>Analyst</PrimaryOccupation>"),
          "<Line42Tax>" + dollars(money("USF1040", "L42")) + "</Line42Tax>",
          "<Line71aRefund>" + dollars(money("USF1040", "L71a")) + "</Line71aRefund>",
          std::string("<EmployerName>Analytical Engines &amp; Co</EmployerName>"),
          std::string("<StateReturn state=\"IL\">"),
          "<Line12Tax>" + dollars(money("IL1040", "TAX")) + "</Line12Tax>"})
        EXPECT_NE(std::string::npos, doc.find(element)) << element;
    // A single filer's return names no spouse's occupation, whatever the supplement kept.
    EXPECT_EQ(std::string::npos, doc.find("<SpouseOccupation>"));
    // Pending events are handled before the main window is grabbed, and the picture is saved among
    // the test artifacts.
    QApplication::processEvents();
    fs::create_directories(qvtest::artifactDir());
    EXPECT_TRUE(app->mainFrame()->grab().save(
        QString::fromStdString(qvtest::artifactDir() + "efile_journey_filed.png")));
    // The document's data file holds the local host address under IP_ADDRESS. The string is sized
    // from GetLength, so it receives exactly the stored bytes.
    const std::string address = pf::localHostAddress();
    CMemDataFile& file = app->document()->dataFile();
    std::string entry(file.GetLength("IP_ADDRESS"), '\0');
    file.Get("IP_ADDRESS", entry.data());
    EXPECT_EQ(address, entry);

    // The HTTPS receiver is down: the same file goes over FTPS.
    ASSERT_TRUE(EfileService::instance().command("http down"));
    qvtest::expectBox(kSubmitted, pf::IDOK);
    EXPECT_TRUE(press("IDC_CREATETRANSEFFILE"));
    EXPECT_EQ(qvtest::readFile(efile()), qvtest::readFile(stored("ftp")));

    // Both down: the question comes, No keeps the file in EFiles and the interview goes on.
    ASSERT_TRUE(EfileService::instance().command("ftp down"));
    qvtest::expectBox(kRetry, pf::IDNO, pf::MB_YESNO | pf::MB_ICONQUESTION);
    EXPECT_TRUE(press("IDC_CREATEEFFILE"));
    EXPECT_TRUE(fs::exists(efile()));
    EXPECT_FALSE(federalFlag("EFileFTPOK"));

    // Kept for later: a copy waits in SEND.
    qvtest::expectBox(kReady, pf::IDOK, pf::MB_OK | pf::MB_ICONINFORMATION);
    // Keeping the file for later leaves an identical copy in SEND and sets EFileFTPOK again.
    EXPECT_TRUE(press("IDC_TRANSEFFILELATER"));
    EXPECT_EQ(qvtest::readFile(efile()), qvtest::readFile(pf::writableProgDir() + "SEND/" + kName));
    // SEND is open only to its owner: mode 0700 for the folder and 0600 for the file.
    EXPECT_EQ(fs::perms::owner_all,
              fs::status(pf::writableProgDir() + "SEND").permissions() & fs::perms::all);
    EXPECT_EQ(fs::perms::owner_read | fs::perms::owner_write,
              fs::status(pf::writableProgDir() + "SEND/" + kName).permissions() & fs::perms::all);
    EXPECT_TRUE(federalFlag("EFileFTPOK"));

    // The upload password is in no file but the settings: not the return, the e-file file, the
    // program's folders or anything the service kept.
    for (const std::string& root : {qvtest::env().root, EfileService::instance().store()}) {
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            if (!entry.is_regular_file() || entry.is_symlink() ||
                entry.path() == qvtest::env().settings)
                continue;
            EXPECT_EQ(std::string::npos,
                      qvtest::readFile(entry.path().string()).find(EfileService::kPassword))
                << entry.path();
        }
    }
}

// Each case breaks the HTTPS path in one way while FTPS stays refused. Every case must end in the
// retry question, within the time bound, with the file kept and EFileFTPOK cleared.
TEST_F(EfileJourney, BadAnswersAndRefusedServicesAskToRetryWithoutHanging) {
    EfileService& service = EfileService::instance();
    struct Case {
        const char* name;
        std::function<void()> arrange;
    };
    const Case cases[] = {
        {"truncated", [&] { service.command("http truncate"); }},
        {"oversized", [&] { service.command("http oversize"); }},
        {"slow", [&] { service.command("http slow"); }},
        {"malformed", [&] { service.command("http malformed"); }},
        {"other CA", [&] { pointAt(service.otherCaHttpsPort(), service.otherCaFtpsPort()); }},
        {"expired certificate",
         [&] { pointAt(service.expiredHttpsPort(), service.expiredFtpsPort()); }},
        {"another host's certificate",
         [&] { pointAt(service.wrongHostHttpsPort(), service.wrongHostFtpsPort()); }},
        {"wrong password",
         [&] { pf::Profile::app().writeString("Online", "EFilePassword", "not-the-password"); }},
    };
    // Each case starts from a reset service, and the right password is written back because the
    // last case replaces it.
    for (const Case& c : cases) {
        ASSERT_TRUE(service.reset());
        // FTPS goes to the port whose certificate comes from an untrusted CA, so the fallback path
        // fails in every case.
        pointAt(service.httpsPort(), service.otherCaFtpsPort()); // FTPS refused throughout
        pf::Profile::app().writeString("Online", "EFilePassword", EfileService::kPassword);
        c.arrange();
        qvtest::expectBox(kRetry, pf::IDNO);
        // steady_clock measures the whole press, including the retries and the FTPS attempt.
        const auto start = std::chrono::steady_clock::now();
        EXPECT_TRUE(press("IDC_CREATEEFFILE")) << c.name;
        const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
                                 std::chrono::steady_clock::now() - start)
                                 .count();
        // Two HTTPS attempts of at most a few one-second waits each, and FTPS.
        EXPECT_LT(seconds, 20) << c.name;
        EXPECT_TRUE(fs::exists(efile())) << c.name;
        EXPECT_FALSE(federalFlag("EFileFTPOK")) << c.name;
    }
}

// Transmit.ini once named a CA to trust besides the system's; no settings file widens trust
// now, so the service's own CA, named there, is refused on both paths.
TEST_F(EfileJourney, ASettingsFileCannotWidenTrust) {
    // With the test CA variable gone, the only way the service's CA could be trusted is the CAFile
    // line, and it must not work.
    const EfileService& service = EfileService::instance();
    unsetenv("QUORVA_TEST_CA");
    qvtest::writeFile(pf::progDir() + "Transmit.ini",
                      "[Transmit]\nCAFile=" + service.caFile() + "\nTimeoutSeconds=1\n");
    qvtest::expectBox(kRetry, pf::IDNO);
    EXPECT_TRUE(press("IDC_CREATEEFFILE"));
    EXPECT_FALSE(federalFlag("EFileFTPOK"));
    // Neither store may hold the file.
    EXPECT_FALSE(fs::exists(stored("http")));
    EXPECT_FALSE(fs::exists(stored("ftp")));
}

// A service that holds the upload for half a minute: Cancel in the upload's window ends the
// three attempts at once without asking to retry, and the overall deadline ends them as a
// failure the user may retry. Either way the e-file file stays for later.
TEST_F(EfileJourney, CancelAndTheDeadlineEndASlowUpload) {
    EfileService& service = EfileService::instance();
    // A 60-second per-attempt timeout leaves NetworkDeadlineSeconds as the limit that ends the
    // slow upload.
    qvtest::writeFile(pf::progDir() + "Transmit.ini",
                      "[Transmit]\nTimeoutSeconds=60\nConnectTimeoutSeconds=3\n");
    for (const bool cancel : {true, false}) {
        SCOPED_TRACE(cancel ? "cancel" : "deadline");
        ASSERT_TRUE(service.reset());
        pointAt(service.httpsPort(), service.otherCaFtpsPort());
        service.command("http slow");
        // 120 seconds keeps the cancel well inside the deadline; 2 seconds makes the deadline case
        // end quickly.
        pf::Profile::app().writeInt("Online", "NetworkDeadlineSeconds", cancel ? 120 : 2);
        bool windowShown = false;
        // The hook receives the network task window when it opens. In the cancel case it clicks
        // the window's item 2 after 500 ms, and no retry box is registered for that case.
        pf::setNetworkTaskHook([&windowShown, cancel](QDialog& window) {
            windowShown = true;
            EXPECT_EQ("Submit E-files", window.windowTitle().toStdString());
            if (cancel)
                QTimer::singleShot(500, &window,
                                   [&window] { pf::dlgItemAs<QPushButton>(&window, 2)->click(); });
        });
        if (!cancel)
            qvtest::expectBox(kRetry, pf::IDNO);
        EXPECT_TRUE(press("IDC_CREATEEFFILE"));
        // The hook is cleared so it does not touch windows in later iterations or tests.
        pf::setNetworkTaskHook({});
        EXPECT_TRUE(windowShown);
        EXPECT_TRUE(fs::exists(efile()));
        EXPECT_FALSE(federalFlag("EFileFTPOK"));
    }
}

// The file kept for later is changed in one bit and uploaded directly through TransmitterLink.
TEST_F(EfileJourney, TheReceiverRefusesATamperedFile) {
    qvtest::expectBox(kReady, pf::IDOK);
    ASSERT_TRUE(press("IDC_TRANSEFFILELATER"));
    std::string bytes = qvtest::readFile(efile());
    // The middle byte of any file of 41 or more bytes lies past the 5-byte header. Flipping its
    // lowest bit must break the seal.
    bytes[bytes.size() / 2] = char(bytes[bytes.size() / 2] ^ 0x01);
    const std::string tampered = qvtest::env().root + "tampered.9ef";
    qvtest::writeFile(tampered, bytes);
    const qv::efile::TransmitterLink transmitter(nullptr);
    const std::string host = "127.0.0.1:" + std::to_string(EfileService::instance().httpsPort());
    // The tampered upload fails and nothing is stored under its name. The untouched file is then
    // accepted, and the service's attempts log has a line with its path followed by 2.
    EXPECT_FALSE(transmitter.HttpUpload(tampered, "OGDEN_02_FNL/tampered.9ef", host,
                                        "EFFTPUPLOADER", EfileService::kPassword, true));
    EXPECT_FALSE(fs::exists(EfileService::instance().store() + "http/OGDEN_02_FNL/tampered.9ef"));
    EXPECT_TRUE(transmitter.HttpUpload(efile(), std::string("OGDEN_02_FNL/") + kName, host,
                                       "EFFTPUPLOADER", EfileService::kPassword, false));
    EXPECT_NE(std::string::npos,
              qvtest::readFile(EfileService::instance().store() + "http-attempts.log")
                  .find(std::string("OGDEN_02_FNL/") + kName + " 2"));
}

TEST_F(EfileJourney, WithoutTheTransmitterNothingIsCreatedAndTheInterviewWaits) {
    // Without Transmit.so in the program folder, both commands show kCreateFailed, stay on the
    // page, and write nothing.
    fs::remove(pf::progDir() + "Transmit.so");
    qvtest::expectBox(kCreateFailed, pf::IDOK, pf::MB_OK | pf::MB_ICONEXCLAMATION);
    EXPECT_FALSE(press("IDC_CREATEEFFILE"));
    EXPECT_FALSE(fs::exists(efile()));
    qvtest::expectBox(kCreateFailed, pf::IDOK);
    EXPECT_FALSE(press("IDC_TRANSEFFILELATER"));
    EXPECT_FALSE(fs::exists(pf::writableProgDir() + "SEND/" + kName));
}

TEST_F(EfileJourney, TheUploadPageNamesTheReturnsEfileFile) {
    std::vector<std::string> opened;
    // Every launch target is recorded, and returning true reports the launch as done.
    pf::setLaunchRecorder([&](const pf::Launch& launch) {
        opened.push_back(launch.target);
        return true;
    });
    app->seams().openInterview("IV_USStep6", "EFCreate");
    app->interview()->currentView()->PageCommand("IDC_ASPUPLOAD", "");
    // Exactly one launch is made, and the path in its link is the e-file file's, upper-cased,
    // folder and name alike.
    ASSERT_EQ(1u, opened.size());
    EXPECT_EQ("https://www.coppergrovesoftware.example/redirect.asp?link=ASPUPLOAD_FINAL_02"
              "&path=" +
                  pf::upper(pf::writableProgDir()) + "EFILES/12345678.9EF",
              opened.front());
}

} // namespace
