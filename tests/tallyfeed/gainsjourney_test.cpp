#include "gainsimporttest.h"

#include "core/appseams.h"
#include "core/commandids.h"
#include "core/commandtable.h"

#include <QApplication>
#include <QTest>

namespace {

using GainsJourney = GainsImportTest;

// A user with a W-2 return imports the year's 25 sales through File > Import > GainsKeeper
// Data, finds them as worksheets that Schedule D adds up, saves and opens the return again.
TEST_F(GainsJourney, TwentyFiveSalesIntoAReturnAndBack) {
    const std::string path = savedReturn("Journey.ta2", "Acme Tools");
    qv::CommandTable commands;
    qv::AppSeams seams;
    qv::RegisterGainsCommands(commands, seams, *doc);
    ASSERT_TRUE(bool(seams.importGains)) << "the interview's page command reaches the import";

    login("journey");
    processing();
    selectAll();
    qvtest::expectBox("Import Successful!", pf::IDOK, pf::MB_OK | pf::MB_ICONINFORMATION);
    ASSERT_TRUE(commands.execute(qv::cmd::ImportGains));
    ASSERT_EQ(25u, rows.size());
    ASSERT_EQ(25, copies("USDCAPGAIN"));
    EXPECT_TRUE(doc->isModified());

    // Sale i: 10·i shares of S<i>, basis $100·i, proceeds $110·i; odd sales short term
    // (bought 01/10/2002), even ones long term (bought 01/10/2000); the 25th bought in lots.
    const std::vector<std::pair<int, std::string>> checked = {
        {1, "10SH S1|01/10/2002|02/15/2002|10000|11000|SHORT|-|0"},
        {2, "20SH S2|01/10/2000|03/15/2002|20000|22000|LONG|-|0"},
        {12, "120SH S12|01/10/2000|01/15/2002|120000|132000|LONG|-|0"},
        {17, "170SH S17|01/10/2002|06/15/2002|170000|187000|SHORT|-|0"},
        {25, "250SH S25|Various|02/15/2002|250000|275000|SHORT|-|0"},
    };
    for (const auto& [ordinal, expected] : checked)
        EXPECT_EQ(expected, worksheet(ordinal)) << ordinal;

    // Short term: the 13 odd sales, 1 + 3 + ... + 25 = 169 hundreds of basis: proceeds
    // $18,590, gain $1,690. Long term: the 12 even ones, 2 + ... + 24 = 156: proceeds $17,160,
    // gain $1,560.
    const auto line = [&](const char* name) { return field("USSchD", 1, name)->GetMoney(); };
    EXPECT_EQ(1859000, line("L3"));
    EXPECT_EQ(169000, line("L7"));
    EXPECT_EQ(1716000, line("L10"));
    EXPECT_EQ(156000, line("L16"));
    EXPECT_EQ(325000, line("L17"));

    ASSERT_TRUE(doc->DoSave(path));
    const std::vector<std::string> before = worksheets();
    ASSERT_TRUE(doc->OnNewDocument());
    ASSERT_EQ(0, copies("USDCAPGAIN"));
    ASSERT_TRUE(doc->OnOpenDocument(path));
    EXPECT_EQ(before, worksheets());
    EXPECT_EQ("Acme Tools", text("USDW2", 1, "EMPLOYER"));
    EXPECT_TRUE(field("USSchD", 1, "GAINSKEEPERIMPORT")->IsSet());
    EXPECT_EQ(325000, line("L17"));
}

// The dialogs of the import answered with the keyboard alone, on whatever has the focus: the
// login typed with Tab between the boxes and Enter for Continue; the sales all checked with
// Tab to "Select All" and Space, Enter for Yes. Escape on the login imports nothing.
TEST_F(GainsJourney, KeysAloneImportTheSales) {
    const auto keys = [](std::function<void(QWidget*)> press) {
        pf::queueDialogCallback([press](QDialog& dialog) {
            QApplication::setActiveWindow(&dialog);
            press(dialog.focusWidget());
        });
    };
    keys([](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); });
    EXPECT_EQ(0, import());

    std::string loginFocus, listFocus;
    keys([&loginFocus](QWidget* w) {
        loginFocus = w ? w->metaObject()->className() : "(none)";
        QTest::keyClicks(w, QStringLiteral("journey"));
        QTest::keyClick(w, Qt::Key_Tab);
        QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(kPassword));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    processing();
    keys([&listFocus](QWidget* w) {
        listFocus = w ? w->metaObject()->className() : "(none)";
        QTest::keyClick(w, Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    qvtest::expectBox(kSuccess, pf::IDOK, pf::MB_OK | pf::MB_ICONINFORMATION);
    EXPECT_EQ(1, import());
    EXPECT_EQ("QLineEdit", loginFocus);
    EXPECT_EQ("QTableWidget", listFocus);
    EXPECT_EQ(25, copies("USDCAPGAIN"));
}

} // namespace
