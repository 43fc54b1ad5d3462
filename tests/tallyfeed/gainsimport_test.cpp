#include "gainsimporttest.h"

#include "platform/paths.h"
#include "platform/profile.h"

#include <QTimer>

namespace {

// The service's table of five sales, as worksheets.
const std::vector<std::string> kTableWorksheets = {
    "100SH ALPHA BE|03/15/2001|06/10/2002|123500|234600|SHORT|-|0",
    "50SH GHI|01/04/1999|08/22/2002|500000|420000|LONG|-|0",
    "12.5SH DELTA G|Various|11/15/2002|80100|95100|LONG|-|0",
    "200SH EPS|01/02/2002|03/01/2002|300000|250000|SHORT|wash|0",
    "75SH ZETA & SO|06/20/1996|12/30/2002|150000|610000|LONG|-|1234",
};

using GainsImport = GainsImportTest;

TEST_F(GainsImport, AnswersInEveryShapeGiveTheSameSales) {
    for (const char* account : {"investor", "chunked", "oneline"}) {
        SCOPED_TRACE(account);
        ASSERT_TRUE(doc->OnNewDocument());
        login(account, kPassword, account + std::string("-login.png"));
        processing();
        screenshot = account + std::string("-selection.png");
        selectAll();
        qvtest::expectBox(kSuccess, pf::IDOK, pf::MB_OK | pf::MB_ICONINFORMATION);
        EXPECT_EQ(1, import());
        EXPECT_EQ(kTableWorksheets, worksheets());
        EXPECT_TRUE(doc->isModified());
        EXPECT_TRUE(field("USSchD", 1, "GAINSKEEPERIMPORT")->IsSet());
        // The return is worked out once the last copy is in: short 1,111 (the wash-sale loss
        // is not allowed) and long -800 + 150 + 4,600.
        EXPECT_EQ(field("USSchD", 1, "L16")->GetMoney(), 506100);
        EXPECT_TRUE(entered(3, "ACQUIRED"));
        EXPECT_TRUE(entered(4, "WASHSALE"));
        EXPECT_FALSE(entered(1, "WASHSALE")) << "only a wash sale sets the box";
    }
    const std::vector<std::string> shown = {
        "100SH ALPHA BE|03/15/01|06/10/02|1,234.56|2,345.67|FALSE",
        "50SH GHI|01/04/99|08/22/02|5,000.00|4,200.49|FALSE",
        "12.5SH DELTA G|Various|11/15/02|800.50|950.50|FALSE",
        "200SH EPS|01/02/02|03/01/02|3,000.00|2,500.00|TRUE",
        "75SH ZETA & SO|06/20/96|12/30/02|1,500.00|6,100.00|FALSE",
    };
    EXPECT_EQ(shown, rows);
}

TEST_F(GainsImport, RoundingDescriptionsAndAnOpenSale) {
    for (const char* account : {"edge", "nested"}) {
        SCOPED_TRACE(account);
        ASSERT_TRUE(doc->OnNewDocument());
        login(account);
        processing();
        selectAll();
        qvtest::expectBox("1 sale carries a negative or zero number of shares, cost basis or "
                          "sales price:\r\n\r\n100SH ABC: sales price -100.50\r\n\r\nImport "
                          "the sales as they are?",
                          pf::IDYES, pf::MB_YESNO | pf::MB_ICONQUESTION);
        qvtest::expectBox(kSuccess, pf::IDOK);
        EXPECT_EQ(1, import());
        // 100.00 -> 10000, 100.49 -> 10000, 100.50 -> 10100, -100.50 -> -10100.
        const std::vector<std::string> expected = {
            "100SH ALPHA BE|01/05/2002|06/05/2002|10000|10000|SHORT|-|0",
            "100SH ABC|01/05/2000|06/05/2002|10100|-10100|LONG|-|0",
        };
        EXPECT_EQ(expected, worksheets());
    }
}

// Negative or zero shares, basis or price are shown before anything is written; No imports
// nothing, Yes imports the sales as they came.
TEST_F(GainsImport, DoubtfulFiguresAreConfirmedFirst) {
    const std::string question =
        "3 sales carry a negative or zero number of shares, cost basis or sales price:\r\n\r\n"
        "-5SH ALPHA BET: shares not positive\r\n10SH OMG: cost basis -40.00, sales price "
        "0.00\r\n0SH SIG: shares not positive\r\n\r\nImport the sales as they are?";
    for (const int answer : {pf::IDNO, pf::IDYES}) {
        SCOPED_TRACE(answer);
        ASSERT_TRUE(doc->OnNewDocument());
        login("doubtful");
        processing();
        selectAll();
        qvtest::expectBox(question, answer, pf::MB_YESNO | pf::MB_ICONQUESTION);
        if (answer == pf::IDYES)
            qvtest::expectBox(kSuccess, pf::IDOK);
        EXPECT_EQ(answer == pf::IDYES ? 1 : 0, import());
        EXPECT_EQ(answer == pf::IDYES ? 4 : 0, copies("USDCAPGAIN"));
    }
}

TEST_F(GainsImport, ARefusedLoginAsksAgain) {
    const char* refused = "Invalid login ID or password. Please try again.";
    login("investor", "tr3e-top"); // the password is case-sensitive
    processing();
    qvtest::expectBox(refused, pf::IDOK, pf::MB_OK | pf::MB_ICONWARNING);
    login("investor");
    processing();
    select([](QTableWidget& list) { check(list, 1); });
    qvtest::expectBox(kSuccess, pf::IDOK);
    EXPECT_EQ(1, import());
    EXPECT_EQ(std::vector<std::string>{kTableWorksheets[1]}, worksheets());

    ASSERT_TRUE(doc->OnNewDocument());
    login("nobody");
    processing();
    qvtest::expectBox(refused, pf::IDOK);
    cancelLogin();
    EXPECT_EQ(0, import());
    EXPECT_EQ(0, copies("USDCAPGAIN"));
    EXPECT_EQ(0u, pf::pendingDialogCallbacks());
}

TEST_F(GainsImport, AnyOtherServiceMessageEndsTheImport) {
    login("busy");
    processing();
    qvtest::expectBox("The service is closed for maintenance.", pf::IDOK,
                      pf::MB_OK | pf::MB_ICONWARNING);
    qvtest::expectBox(kError, pf::IDOK, pf::MB_OK | pf::MB_ICONWARNING);
    EXPECT_EQ(0, import());
    EXPECT_FALSE(doc->isModified());
}

// Every fault ends with the general message and its reason, and leaves the return as it was.
// A service that trickles one byte at a time is stopped by the overall deadline.
TEST_F(GainsImport, FaultsLeaveTheReturnAsItWas) {
    const OfxService& service = OfxService::instance();
    const struct {
        const char* account;
        bool otherCa;
        int timeoutMs;
        std::string reason;
    } cases[] = {
        {"investor", true, 10000,
         "The service's certificate could not be verified, so no data was exchanged."},
        {"broken", false, 10000, "The service answered with status 500."},
        {"hugelength", false, 10000, "The answer is larger than 16 MB."},
        {"huge", false, 10000, "The answer is larger than 16 MB."},
        {"cut", false, 10000, "The connection was closed before the whole answer arrived."},
        // Long enough for the headers on a loaded machine; the service then stalls.
        {"slow", false, 1500, "The service did not answer in time."},
        {"trickle", false, 10000, "The service took longer than 3 seconds in all."},
        {"malformed", false, 10000,
         "The answer could not be read. Line 20: the tag \"</SALESPR\" is not closed."},
        {"badamount", false, 10000,
         "The answer could not be read. Line 28: <COSTBASIS> holds \"5,000.00\", which is no "
         "amount."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.account);
        const bool trickle = std::string(c.account) == "trickle";
        pf::Profile::app().writeInt("Online", "NetworkDeadlineSeconds", trickle ? 3 : 120);
        ASSERT_TRUE(doc->OnNewDocument());
        useService(c.otherCa ? service.otherCaPort() : service.port(), c.timeoutMs);
        login(c.account);
        processing();
        qvtest::expectBox(std::string(kError) + "\r\n\r\n" + c.reason, pf::IDOK,
                          pf::MB_OK | pf::MB_ICONWARNING);
        EXPECT_EQ(0, import());
        EXPECT_EQ(0u, pf::pendingDialogCallbacks());
        pf::clearDialogCallbacks(); // a case gone wrong leaves nothing for the next one
        EXPECT_EQ(0, copies("USDCAPGAIN"));
        EXPECT_FALSE(field("USSchD", 1, "GAINSKEEPERIMPORT")->IsSet());
        EXPECT_FALSE(doc->isModified());
    }
}

// Cancel in the Processing dialog ends the import at once, whatever the service is doing,
// and says nothing more.
TEST_F(GainsImport, CancelEndsTheImportQuietly) {
    useService(OfxService::instance().port(), 60000);
    for (const char* account : {"slow", "trickle"}) {
        SCOPED_TRACE(account);
        login(account);
        pf::queueDialogCallback([](QDialog& dialog) {
            EXPECT_EQ("Processing", dialog.windowTitle().toStdString());
            QTimer::singleShot(300, &dialog, [&dialog] { click(dialog, 2); });
        });
        EXPECT_EQ(0, import());
        EXPECT_TRUE(qvtest::shownBoxes().empty());
        EXPECT_EQ(0, copies("USDCAPGAIN"));
    }
}

TEST_F(GainsImport, NoOrNoSalesImportNothingAndSayNothing) {
    login("investor");
    processing();
    select([](QTableWidget& list) { check(list, 0); }, 2);
    EXPECT_EQ(0, import());
    EXPECT_EQ(5u, rows.size());

    login("empty");
    processing(); // no selection follows
    EXPECT_EQ(0, import());
    EXPECT_EQ(0, copies("USDCAPGAIN"));
    EXPECT_TRUE(qvtest::shownBoxes().empty());
    EXPECT_FALSE(doc->isModified());
}

TEST_F(GainsImport, TheDialogsInsistOnWhatTheyNeed) {
    qvtest::expectBox("Please enter Username and Password!", pf::IDOK);
    qvtest::expectBox("You have not selected any items to import!", pf::IDOK,
                      pf::MB_OK | pf::MB_ICONWARNING);
    qvtest::expectBox(kSuccess, pf::IDOK);
    pf::queueDialogCallback([](QDialog& dialog) {
        pf::dlgItemAs<QLineEdit>(&dialog, 1000)->setText("investor");
        click(dialog, 1);
        ASSERT_TRUE(dialog.isVisible());
        pf::dlgItemAs<QLineEdit>(&dialog, 1001)->setText(kPassword);
        click(dialog, 1);
    });
    processing();
    select([](QTableWidget& list) {
        auto& dialog = *static_cast<QDialog*>(list.window());
        click(dialog, 1006);
        click(dialog, 1007);
        click(dialog, 1);
        ASSERT_TRUE(dialog.isVisible());
        check(list, 2);
        check(list, 4);
    });
    EXPECT_EQ(1, import());
    EXPECT_EQ((std::vector<std::string>{kTableWorksheets[2], kTableWorksheets[4]}), worksheets());
}

TEST_F(GainsImport, TheWorksheetLimitStopsTheImportAndSaysSo) {
    CFormManager* fm = federal();
    const int form = fm->FindForm("USDCAPGAIN");
    const int max = fm->GetMaxCopies(form);
    ASSERT_GT(max, 25);
    // Exactly as many sales as there is room for still shows the message; more are cut off.
    const struct {
        const char* account;
        int room;
        int imported;
    } cases[] = {{"nine", 9, 9}, {"journey", 5, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.account);
        ASSERT_TRUE(doc->OnNewDocument());
        while (copies("USDCAPGAIN") < max - c.room)
            ASSERT_NE(nullptr, fm->AddFormCopy(form, 1, 0));
        login(c.account);
        processing();
        selectAll();
        qvtest::expectBox("You have reached the maximum number Cap Gain forms!", pf::IDOK,
                          pf::MB_OK | pf::MB_ICONWARNING);
        qvtest::expectBox(kSuccess, pf::IDOK);
        EXPECT_EQ(1, import());
        EXPECT_EQ(max, copies("USDCAPGAIN"));
        EXPECT_EQ("10SH S1", text("USDCAPGAIN", max - c.room + 1, "PROPERTY"));
        EXPECT_EQ(std::to_string(c.imported) + "0SH S" + std::to_string(c.imported),
                  text("USDCAPGAIN", max, "PROPERTY"));
    }
}

TEST_F(GainsImport, WithoutTheLibraryOrItsExportNothingHappens) {
    EXPECT_EQ(0, qv::ImportGains(*doc, pf::progDir() + "no-such-library.so"));
    EXPECT_EQ(0, qv::ImportGains(*doc, pf::progDir() + "pftest_plain.so"));
    EXPECT_TRUE(qvtest::shownBoxes().empty());
}

} // namespace
