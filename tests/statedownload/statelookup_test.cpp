// The state lookup against the test service: the answers and their messages, the request as
// the service expects it, and every broken answer ending silently and quickly.
#include "statedownloadservice.h"
#include "testenv.h"

#include "online/statelookup.h"
#include "platform/dialogs.h"
#include "platform/http.h"
#include "platform/messagebox.h"
#include "platform/misc.h"
#include "platform/networktask.h"
#include "platform/profile.h"
#include "platform/shell.h"

#include <QDialog>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <vector>

namespace {

using qv::CStateLookup;
using qv::LookupAnswer;

class StateLookupTest : public ::testing::Test {
protected:
    void SetUp() override {
        const StateDownloadService& service = StateDownloadService::instance();
        ASSERT_EQ("", service.failure());
        service.usePort(service.port());
        qvtest::writeFile(service.packagesDir() + "qv02oh.exe", "installer");
    }
    void TearDown() override {
        CStateLookup::setTimeoutMs(30000);
        pf::setHttpExtraCaFile("");
    }
    static bool ask(const std::string& customer, const std::string& state,
                    const std::string& password = StateDownloadService::kPassword) {
        CStateLookup lookup;
        return lookup.IsAvailable(customer, password, state);
    }
};

TEST(LookupAnswerTest, MarkersInTheirOrderAndTheReleaseDate) {
    struct Case {
        const char* headers;
        LookupAnswer::Kind kind;
        const char* date;
    };
    const Case cases[] = {
        {"X-Lookup-Status: STATE AVAILABLE", LookupAnswer::Available, ""},
        {"X-Lookup-Status: STATE NOT RELEASED|02/15/2003", LookupAnswer::NotReleased, "02/15/2003"},
        // Only up to the year: what follows it is not part of the date.
        {"X: STATE NOT RELEASED|2/1/2003xx", LookupAnswer::NotReleased, "2/1/2003"},
        {"X: STATE NOT RELEASED|02/15/2004", LookupAnswer::NotReleased, ""},
        {"X: STATE NOT RELEASED|", LookupAnswer::NotReleased, ""},
        {"X: STATE NOT RELEASED", LookupAnswer::NotReleased, ""},
        // The first marker of the list decides, wherever it stands in the headers.
        {"A: STATE AVAILABLE\r\nB: STATUS UNCLEAR", LookupAnswer::Unclear, ""},
        {"A: STATE NOT RELEASED\r\nB: CUSTOMER NOT FOUND", LookupAnswer::CustomerNotFound, ""},
        {"Server: test\r\nContent-Length: 0", LookupAnswer::Other, ""},
        {"", LookupAnswer::Other, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.headers);
        const LookupAnswer answer = qv::ReadLookupAnswer(c.headers);
        EXPECT_EQ(c.kind, answer.kind);
        EXPECT_EQ(c.date, answer.releaseDate);
    }
    EXPECT_EQ(
        "s_state_download/2002StateLookup.asp?ID=ab%20c&PW=p%26w%23%2541%2B~x.-_&State=OH&T=42",
        qv::LookupRequestObject("ab c", "p&w#%41+~x.-_", "OH", 42));
    EXPECT_EQ("%E9%00%FF", qv::QueryValue(std::string("\xe9\0\xff", 3)));
}

TEST_F(StateLookupTest, NotReleasedShowsTheEstimatedReleaseDate) {
    qvtest::expectBox("The Quorva 2002 Alabama State Edition has not yet been released. Please "
                      "try again later.\r\n\r\nEstimated Release Date: 02/15/2003",
                      pf::IDOK, pf::MB_OK | pf::MB_ICONINFORMATION);
    EXPECT_FALSE(ask("cust01", "Alabama"));
    qvtest::expectBox("The Quorva 2002 Alabama State Edition has not yet been released. Please "
                      "try again later.",
                      pf::IDOK, pf::MB_OK | pf::MB_ICONINFORMATION);
    EXPECT_FALSE(ask("nodate", "Alabama"));
}

TEST_F(StateLookupTest, AvailableStateAndTheRequestTheServiceGot) {
    EXPECT_TRUE(ask("cust01", "Ohio"));
    EXPECT_TRUE(qvtest::shownBoxes().empty());
    // The password went out as typed ('&' and all) and matched; the log holds no password.
    const std::string log = qvtest::readFile(StateDownloadService::instance().logFile());
    EXPECT_NE(std::string::npos, log.find("lookup ID=cust01 State=OH T="));
    EXPECT_NE(std::string::npos, log.find("password=ok"));
    EXPECT_EQ(std::string::npos, log.find(StateDownloadService::kPassword));
}

// '#' would cut the request, '%41' become 'A' and '&State=TX' add a parameter if the values
// went in raw: the service must receive exactly what was typed, and one value per key.
TEST_F(StateLookupTest, PasswordWithUrlCharactersArrivesAsTyped) {
    EXPECT_TRUE(ask("hostile", "Ohio", StateDownloadService::kHostilePassword));
    const std::string log = qvtest::readFile(StateDownloadService::instance().logFile());
    EXPECT_NE(std::string::npos, log.find("lookup keys ID,PW,State,T\n")) << log;
    EXPECT_NE(std::string::npos, log.find("lookup ID=hostile State=OH T=")) << log;
    EXPECT_NE(std::string::npos, log.find("password=ok")) << log;
}

TEST_F(StateLookupTest, UnclearOrUnknownCustomerOffersTheDownloadPage) {
    std::vector<pf::Launch> launches;
    pf::setLaunchRecorder([&launches](const pf::Launch& launch) {
        launches.push_back(launch);
        return true;
    });
    qvtest::expectBox("Unable to determine the status of the state specified.\r\n\r\nWould you "
                      "like to go online to manually download this Quorva State Product?",
                      pf::IDYES, pf::MB_YESNO | pf::MB_ICONQUESTION);
    EXPECT_FALSE(ask("unclear", "Ohio"));
    ASSERT_EQ(1u, launches.size());
    EXPECT_EQ(pf::Launch::Open, launches[0].kind);
    EXPECT_EQ("https://www.coppergrovesoftware.example/", launches[0].target);
    qvtest::expectBox("Your Customer ID and Password were not found.\r\n\r\nWould you like to go "
                      "online to manually download this Quorva State Product?",
                      pf::IDNO, pf::MB_YESNO | pf::MB_ICONQUESTION);
    EXPECT_FALSE(ask("cust01", "Ohio", "wrong"));
    EXPECT_EQ(1u, launches.size());
}

// A broken answer says nothing (the manual method remains) and returns promptly: a stalled
// service is given up after the timeout the test sets, not the minute it would take.
TEST_F(StateLookupTest, BrokenAnswersEndSilentlyAndPromptly) {
    CStateLookup::setTimeoutMs(400);
    for (const char* customer :
         {"cut", "cuthead", "huge", "hugelen", "slow", "garbage", "broken"}) {
        SCOPED_TRACE(customer);
        const std::uint32_t start = pf::tickCount();
        EXPECT_FALSE(ask(customer, "Ohio"));
        EXPECT_LT(pf::tickCount() - start, 10000u);
    }
    EXPECT_TRUE(qvtest::shownBoxes().empty());
}

// The lookup runs in its own window with Cancel: Cancel ends a lookup the service holds, and
// the overall deadline one it trickles; both silently, as a failed lookup.
TEST_F(StateLookupTest, CancelAndTheDeadlineEndAHeldLookup) {
    pf::Profile::app().writeInt("Online", "NetworkDeadlineSeconds", 2);
    bool windowShown = false;
    pf::setNetworkTaskHook([&windowShown](QDialog& window) {
        windowShown = true;
        EXPECT_EQ("Install State Module", window.windowTitle().toStdString());
    });
    EXPECT_FALSE(ask("trickle", "Ohio"));
    EXPECT_TRUE(windowShown);

    pf::Profile::app().writeInt("Online", "NetworkDeadlineSeconds", 120);
    pf::setNetworkTaskHook([](QDialog& window) {
        QTimer::singleShot(300, &window,
                           [&window] { pf::dlgItemAs<QPushButton>(&window, 2)->click(); });
    });
    EXPECT_FALSE(ask("slow", "Ohio"));
    pf::setNetworkTaskHook({});
    EXPECT_TRUE(qvtest::shownBoxes().empty());
}

// Certificates that do not prove the service's identity are refused, silently: another CA's,
// and the trusted CA's own when expired or made out to another host.
TEST_F(StateLookupTest, UnprovenCertificatesAreRefused) {
    const StateDownloadService& service = StateDownloadService::instance();
    const std::pair<const char*, int> cases[] = {
        {"another CA", service.otherCaPort()},
        {"expired", service.expiredPort()},
        {"another host", service.wrongHostPort()},
    };
    for (const auto& [what, port] : cases) {
        SCOPED_TRACE(what);
        service.usePort(port);
        EXPECT_FALSE(ask("cust01", "Ohio"));
    }
    EXPECT_TRUE(qvtest::shownBoxes().empty());
    // Without the test CA the right service is refused too.
    service.usePort(service.port());
    pf::setHttpExtraCaFile("");
    EXPECT_FALSE(ask("cust01", "Ohio"));
}

} // namespace
