// Whole returns prepared the way a person prepares them: the program started on the reference
// modules, the interview worked through from its home page with the mouse and the keyboard
// only (typing into the page's boxes, clicking its buttons and Continue), the return saved,
// and the saved file read back by a tool of its own.
#include "referencejourney.h"

#include <QListWidget>

#include <gtest/gtest.h>

namespace {

TEST_F(ReferenceJourney, SingleFilerWithTwoW2sInterestAndAStockSale) {
    start();
    expectAt("IV_USINTERVIEW_HOMEPAGE");
    shot("01-home");
    next("IV_USINTERVIEW_STEP1");
    next("IV_USINTERVIEW_TPNAME");
    type("USF1040.FNAME", "Pat");
    type("USF1040.LNAME", "Sample");
    type("USF1040.SSN", "123456789");
    type("USF1040.TPDOB", "05061965");
    shot("02-about-you");
    next("IV_USINTERVIEW_ADDRESS");
    type("USW1040SUPP.CITY", "Springfield");
    next("IV_USINTERVIEW_STATERES");
    tick("USFINTERVIEW.LIVESINIL");
    shot("03-state");
    next("IV_USINTERVIEW_MARRIED");
    button("IV_USInterview_FSUnmarried");
    expectAt("IV_USINTERVIEW_FSUNMARRIED");
    type("USF1040.FS", "Single");
    next("IV_USINTERVIEW_DEPENDENTS");
    next("IV_USINTERVIEW_STEP1DONE");
    next("IV_USINTERVIEW_STEP2");
    next("IV_USINTERVIEW_STEP2A");
    next("IV_USINTERVIEW_STEP2DONE");
    next("IV_USINTERVIEW_STEP3");
    next("IV_USSTEP3_INTRO");
    next("IV_USSTEP3_NEWWAGES");
    button("IV_USStep3_W2New");
    expectAt("IV_USSTEP3_W2NEW");
    w2("Acme Tools", "123456789", "24000", "2400");
    button("IV_USStep3_W2Emp");
    expectAt("IV_USSTEP3_W2EMP");
    w2("Bolt Supply", "987654321", "8000", "900");
    shot("04-your-w2s");
    next("IV_USSTEP3_NEWINVINC");
    button("IV_USStep3_IntNew");
    expectAt("IV_USSTEP3_INTNEW");
    type("USD1099INT.PAYER", "First Bank");
    type("USD1099INT.INTEREST", "300");
    next("IV_USSTEP3_REVIEWINVINC");
    button("IV_USStep3_SaleEdit");
    expectAt("IV_USSTEP3_SALEEDIT");
    type("USDCAPGAIN.PROPERTY", "100 sh. XYZ Corp.");
    type("USDCAPGAIN.ACQUIRED", "01152001");
    type("USDCAPGAIN.SOLD", "09102002");
    type("USDCAPGAIN.SALES", "5500");
    type("USDCAPGAIN.BASIS", "4000");
    shot("05-stock-sale");
    next("IV_USSTEP3_REVIEWINVINC");
    for (const char* topic :
         {"NEWBUSINC", "NEWRENTINC", "NEWPENSIONS", "NEWSTREFUND", "NEWSSB", "NEWOTHINC", "NEWIRA",
          "NEWEDUCATION", "NEWOTHADJ", "NEWTAXES", "NEWCHILDCARE", "NEWKIDTAX", "NEWCHILDTAX",
          "OTHERCREDITS", "NEWUNDERPAY", "OTHERPAYMENTS", "DONE"})
        next(std::string("IV_USSTEP3_") + topic);
    illinois();
    expectAt("AD_USREVIEW_BALDUE"); // the one alert: tax to pay
    shot("06-alert");
    next("IV_USSTEP5_DONE");
    next("IV_USINTERVIEW_STEP6");
    next("IV_USSTEP6_BALDUE");
    next("IV_USSTEP6_HOWFILE");
    button("IV_USStep6_Paper");
    expectAt("IV_USSTEP6_PAPER");
    shot("07-paper-filing");
    next("IV_ILPAPER_STEP1");
    shot("08-illinois-paper");
    next("IV_USINTERVIEW_STEP7");
    const std::string path = saveAndClose("Pat.ta2", "09-done");
    EXPECT_EQ("-244.00", saved(path, "USF1040.RefundOwe"));
    EXPECT_EQ("954.00", saved(path, "IL1040.TAX"));
}

// Married filing jointly, two children, the spouse's business on Schedule C, itemized
// deductions; e-filed with Illinois.
// Schedule C: 20,000 - 5,000 = 15,000; SE tax on 92.35% of it = 13,852.50 x 15.3% = 2,119.43,
// half (1,059.72) deducted. AGI 52,000 + 15,000 - 1,059.72 = 65,940.28. Itemized 2,500 +
// 3,000 + 9,000 + 1,200 = 15,700; four exemptions 12,000; taxable 38,240.28. Table row
// 38,200-38,250: 1,200 + 15% of 26,225 = 5,133.75, so 5,134; child tax credit 2 x 600;
// plus SE tax: 6,053.43. Withheld 4,000: 2,053.43 to pay.
// Illinois: 65,940.28 less four exemptions of 2,000 = 57,940.28, at 3% = 1,738.21.
TEST_F(ReferenceJourney, MarriedCoupleWithTwoChildrenABusinessAndItemizedDeductions) {
    start();
    next("IV_USINTERVIEW_STEP1");
    next("IV_USINTERVIEW_TPNAME");
    type("USF1040.FNAME", "Chris");
    type("USF1040.LNAME", "Sample");
    type("USF1040.SSN", "234567890");
    type("USF1040.TPDOB", "05061965");
    next("IV_USINTERVIEW_ADDRESS");
    type("USW1040SUPP.CITY", "Springfield");
    next("IV_USINTERVIEW_STATERES");
    tick("USFINTERVIEW.LIVESINIL");
    next("IV_USINTERVIEW_MARRIED");
    button("IV_USInterview_Spouse");
    expectAt("IV_USINTERVIEW_SPOUSE");
    type("USF1040.SPFNAME", "Dana");
    type("USF1040.SPLNAME", "Sample");
    type("USF1040.SPSSN", "345678901");
    type("USF1040.SPDOB", "07081967");
    next("IV_USINTERVIEW_FSMARRIED");
    type("USF1040.FS", "Married filing jointly");
    shot("11-filing-status");
    next("IV_USINTERVIEW_DEPENDENTS");
    struct Child {
        const char *name, *ssn, *relation, *born;
    };
    for (const Child& c : {Child{"Robin", "456789012", "Son", "02031995"},
                           Child{"Sky", "567890123", "Daughter", "02031998"}}) {
        button("NewForm");
        expectAt("IV_USINTERVIEW_DEPINFO");
        type("USDDEP.FNAME", c.name);
        type("USDDEP.LNAME", "Sample");
        type("USDDEP.SSN", c.ssn);
        type("USDDEP.RELATION", c.relation);
        type("USDDEP.DOB", c.born);
        type("USDDEP.MONTHS", "12");
        next("IV_USINTERVIEW_DEPENDENTS");
    }
    shot("12-dependents");
    next("IV_USINTERVIEW_STEP1DONE");
    next("IV_USINTERVIEW_STEP2");
    next("IV_USINTERVIEW_STEP2A");
    next("IV_USINTERVIEW_STEP2DONE");
    next("IV_USINTERVIEW_STEP3");
    next("IV_USSTEP3_INTRO");
    next("IV_USSTEP3_NEWWAGES");
    button("IV_USStep3_W2New");
    expectAt("IV_USSTEP3_W2NEW");
    w2("Acme Tools", "123456789", "52000", "4000", true);
    next("IV_USSTEP3_NEWINVINC");
    next("IV_USSTEP3_NEWBUSINC");
    button("IV_USStep3_BusNew");
    expectAt("IV_USSTEP3_BUSNEW");
    type("USSCHC.BUSNAME", "Dana's Design");
    tick("USSCHC.SPOUSE");
    next("IV_USSTEP3_BUSINCOME");
    type("USSCHC.L1", "20000");
    shot("13-schedule-c");
    next("IV_USSTEP3_BUSEXPENSES");
    type("USSCHC.L28", "5000");
    next("IV_USSTEP3_REVIEWBUSINC");
    for (const char* topic : {"NEWRENTINC", "NEWPENSIONS", "NEWSTREFUND", "NEWSSB", "NEWOTHINC",
                              "NEWIRA", "NEWEDUCATION", "REVIEWOTHADJ", "NEWTAXES"})
        next(std::string("IV_USSTEP3_") + topic);
    button("IV_USStep3_ItemNew");
    expectAt("IV_USSTEP3_ITEMNEW");
    next("IV_USSTEP3_ITEMTAXES");
    type("USSCHA.L5", "2500");
    type("USSCHA.L6", "3000");
    next("IV_USSTEP3_ITEMINTEREST");
    type("USSCHA.L10", "9000");
    next("IV_USSTEP3_ITEMGIFTS");
    type("USSCHA.L15", "1200");
    next("IV_USSTEP3_ITEMOTHER");
    next("IV_USSTEP3_REVIEWTAXES");
    shot("14-itemized");
    for (const char* topic : {"NEWCHILDCARE", "NEWKIDTAX", "REVIEWCHILDTAX", "OTHERCREDITS",
                              "NEWUNDERPAY", "OTHERPAYMENTS", "DONE"})
        next(std::string("IV_USSTEP3_") + topic);
    illinois();
    expectAt("AD_USREVIEW_BALDUE");
    next("IV_USSTEP5_DONE");
    next("IV_USSTEP5_JTVSSEP");
    next("IV_USINTERVIEW_STEP6");
    next("IV_USSTEP6_BALDUE");
    next("IV_USSTEP6_HOWFILE");
    button("IV_USStep6_EFile");
    expectAt("IV_USSTEP6_EFILE");
    const std::string path = qvtest::env().root + "Sample.ta2";
    pf::setFileDialogHandler([&](const pf::FileDialogSpec&) { return path; });
    button("IDC_STARTEFAUDITS");
    expectAt("IV_USSTEP6_EFSTATE"); // the e-file check finds nothing in its way
    shot("15-efile-check");
    next("IV_USSTEP6_FEDILOPTIONS");
    next("IV_USSTEP6_EFSIGN");
    type("USWEFWKSHT.TPSSPIN", "24680");
    type("USWEFWKSHT.SPSSPIN", "13579");
    next("IV_USSTEP6_EFCREATE");
    next("IV_USINTERVIEW_STEP7");
    saveAndClose("Sample.ta2", "16-done");
    EXPECT_EQ("-2,053.43", saved(path, "USF1040.RefundOwe"));
    EXPECT_EQ("1,738.21", saved(path, "IL1040.TAX"));
}

// Every row of the steps panel, clicked in turn on a new return, shows the page it names; the
// rows tied to a command show the page of that command.
TEST_F(ReferenceJourney, EveryStepsPanelRowShowsItsPage) {
    start();
    qv::CStepsPanel* steps = view()->stepsPanel();
    QListWidget* list = steps->list();
    const auto& topics = steps->topics().topics();
    ASSERT_EQ(std::size_t(list->count()), topics.size());
    // Row 5 is the first to run a step command; the user declines to begin with Step 1.
    qvtest::expectBox("You haven't completed Step 1. Basic Information.\r\nCompleting the steps "
                      "in order can make completing your \r\nreturn faster and easier. \r\n\r\n "
                      "Would you like to start with Step 1 now?",
                      pf::IDNO);
    for (int row = 0; row < list->count(); ++row) {
        std::string expected = pf::upper(topics[std::size_t(row)].target);
        if (row >= 27 && row <= 44 && row != 40 && row != 43)
            expected = "IV_USSTEP3_NEW" + expected.substr(expected.find("_NEW") + 4);
        if (row == 40)
            expected = "IV_USSTEP3_EICMSG3";
        if (row == 46)
            expected = "IV_USINTERVIEW_STATEQNA"; // a state return is being prepared
        if (row == 58)
            expected = "IV_USSTEP6_REFUND"; // e-filing starts with the refund of a new return
        list->scrollToItem(list->item(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(row)).center());
        QApplication::processEvents();
        EXPECT_EQ(expected, at()) << "row " << row << " " << topics[std::size_t(row)].text;
    }
}

} // namespace
