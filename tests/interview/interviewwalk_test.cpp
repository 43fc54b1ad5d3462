// Whole returns prepared through the shipped interview, driven the way the interview view
// drives it: Continue takes the first condition that holds, a page button loads its question,
// a page that works on a new copy gets one. The data goes in where the pages ask for it, and
// the refund or balance due at the end is the hand-worked 2002 figure.
#include "fields/daynumber.h"
#include "html/window/htmlwindow.h"
#include "referencereturn.h"
#include "script/interviewengine.h"
#include "testenv.h"

#include <QApplication>
#include <QPixmap>

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>

namespace {

class InterviewWalk : public ReferenceReturnTest {
protected:
    void start() {
        loadModules();
        modules.FindByName("IL")->SetActive(true); // the Illinois return is prepared too
        engine = std::make_unique<InterviewEngine>(*set);
        engine->setHistoryAdd([this](Question&) { return ++historyIds; });
        engine->setAlertFilter([](const Question&) { return true; });
        ASSERT_TRUE(engine->LoadScript("IV_USInterview_HomePage"));
        shown();
    }
    std::string at() const {
        std::string name = engine->currentQuestion()->FullName();
        for (char& c : name)
            c = char(std::toupper(static_cast<unsigned char>(c)));
        return name;
    }
    // What the view does when it shows a page: a page on a new copy gets one.
    void shown() {
        const std::string spec = engine->currentQuestion()->form;
        const auto comma = spec.find(',');
        if (comma != std::string::npos && spec.find("NEWCOPY", comma) != std::string::npos)
            current = fed->AddFormCopy(form(spec.substr(0, comma).c_str()), 1, 0);
    }
    // Continue, and the page it leads to.
    void next(const std::string& expected) {
        if (HasFatalFailure())
            return; // the walk went astray earlier: one report is enough
        Question& q = *engine->currentQuestion();
        bool loaded = false;
        if (engine->interviewMode()) {
            for (const std::string& line : q.conditions) {
                std::string target = line;
                if (engine->EvaluateCondition(target, q)) {
                    loaded = engine->LoadScript(target);
                    break;
                }
            }
        } else {
            loaded = engine->LoadScript(q.nextAudit);
        }
        ASSERT_TRUE(loaded) << "Continue on " << at() << " leads nowhere";
        ASSERT_EQ(expected, at());
        shown();
    }
    // A button of the page that goes to `target`; NewForm buttons first make the copy.
    void click(const std::string& target, const char* newCopyOf = nullptr) {
        if (HasFatalFailure())
            return;
        ASSERT_NE(std::string::npos, engine->currentQuestion()->text.find("script=" + target + " "))
            << at() << " has no button for " << target;
        if (newCopyOf)
            current = fed->AddFormCopy(form(newCopyOf), 1, 0);
        ASSERT_TRUE(engine->LoadScript(target));
        shown();
    }
    // Typing into a field the page shows.
    CField* page(const char* formName, const char* name, int element = 0) {
        const std::string ref = std::string("FIELD=") + formName + "." + name;
        EXPECT_NE(std::string::npos, engine->currentQuestion()->text.find(ref))
            << at() << " does not ask for " << ref;
        CFormCopy* c =
            current && current->GetFormIndex() == form(formName) ? current : copy(formName, 1);
        return c->GetField(fed->FindField(form(formName), name, element));
    }
    void text(const char* f, const char* name, const char* value) {
        page(f, name)->SetText(value);
        page(f, name)->Refresh();
    }
    void money(const char* f, const char* name, std::int64_t dollars, int element = 0) {
        page(f, name, element)->SetMoney(dollars * 100);
        page(f, name, element)->Refresh();
    }
    void date(const char* f, const char* name, int m, int d, int y) {
        page(f, name)->SetDate(qv::DayNumber(m, d, y));
        page(f, name)->Refresh();
    }
    void tick(const char* f, const char* name) {
        page(f, name)->SetChecked(1);
        page(f, name)->Refresh();
    }
    void choose(const char* f, const char* name, int choice) {
        page(f, name)->SetChoice(choice);
        page(f, name)->Refresh();
    }
    // One W-2; a joint return asks whose it is (here always the taxpayer's). The view passes
    // the glue page before the list by itself; this walk steps onto it.
    void w2(const char* employer, const char* ein, std::int64_t wages, std::int64_t withheld,
            bool joint = false) {
        text("USDW2", "EMPLOYER", employer);
        text("USDW2", "EIN", ein);
        if (joint)
            next("IV_USSTEP3_W2WHOSE");
        next("IV_USSTEP3_W2AMOUNTS");
        money("USDW2", "WAGES", wages);
        money("USDW2", "FEDWH", withheld);
        next("IV_USSTEP3_W2STATE");
        text("USDW2", "STATE", "IL");
        next("IV_USSTEP3_W2MORE");
        next("IV_USSTEP3_AUDIT-GLUE-W2DONE");
        next("IV_USSTEP3_REVIEWWAGES");
    }
    // Basic information up to the end of the filing-status pages.
    void basics(const char* first, const char* ssn) {
        next("IV_USINTERVIEW_STEP1");
        next("IV_USINTERVIEW_TPNAME");
        text("USF1040", "FNAME", first);
        text("USF1040", "LNAME", "Sample");
        text("USF1040", "SSN", ssn);
        date("USF1040", "TPDOB", 5, 6, 1965);
        snapshot(first == std::string("Pat") ? "02-about-you" : "02b-about-you");
        next("IV_USINTERVIEW_ADDRESS");
        text("USW1040SUPP", "CITY", "Springfield");
        next("IV_USINTERVIEW_STATERES");
        tick("USFINTERVIEW", "LIVESINIL");
        next("IV_USINTERVIEW_MARRIED");
    }
    // From the end of Step 1 to the first topic of the federal Q&A.
    void lifeEvents() {
        next("IV_USINTERVIEW_STEP1DONE");
        next("IV_USINTERVIEW_STEP2");
        next("IV_USINTERVIEW_STEP2A");
        next("IV_USINTERVIEW_STEP2DONE");
        next("IV_USINTERVIEW_STEP3");
        next("IV_USSTEP3_INTRO");
        next("IV_USSTEP3_NEWWAGES");
    }
    // Topics answered "no" one after another, each name the page Continue leads to.
    void skip(std::initializer_list<const char*> pages) {
        for (const char* p : pages)
            next(std::string("IV_USSTEP3_") + p);
    }
    // Step 4 with the Illinois module: the Illinois pages, then the review.
    void illinoisAndReview() {
        next("IV_USINTERVIEW_STEP4");
        next("IV_USINTERVIEW_STATEQNA");
        next("IV_ILINTERVIEW_START");
        next("IV_ILINTERVIEW_ADDITIONS");
        next("IV_ILINTERVIEW_SUBTRACTIONS");
        next("IV_ILINTERVIEW_PAYMENTS");
        next("IV_ILINTERVIEW_SUMMARY");
        next("IV_USINTERVIEW_STEP5");
        copy("USFAudit", 1)->Prepare(); // what the review button does before it continues
    }
    // The page as the interview shows it, with the return's values, saved for people to look
    // at: build/<preset>/artifacts/interview-NAME.png.
    void snapshot(const char* name) {
        if (HasFatalFailure())
            return;
        HtmlWindow page;
        page.setReturnContext(set.get(), 1, current);
        page.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        page.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        page.resize(640, 400);
        page.show();
        ASSERT_TRUE(page.LoadText(engine->currentQuestion()->text)) << at();
        // Nothing may stick out sideways at the interview's width.
        EXPECT_LE(page.contentWidth(), 640) << at();
        page.resize(640, std::max(page.contentHeight(), 20));
        QApplication::processEvents();
        std::filesystem::create_directories(qvtest::artifactDir());
        EXPECT_TRUE(page.viewport()->grab().save(
            QString::fromStdString(qvtest::artifactDir() + "interview-" + name + ".png"), "PNG"));
    }
    std::int64_t refundOwe() { return field("USF1040", 1, "RefundOwe")->GetMoney(); }

    std::unique_ptr<InterviewEngine> engine;
    CFormCopy* current = nullptr;
    int historyIds = 0;
};

// Single, two W-2s, bank interest and one stock sale; paper filing.
// Income 24,000 + 8,000 wages, 300 interest, 1,500 long-term gain = 33,800; taxable income
// 33,800 - 4,700 - 3,000 = 26,100. Schedule D Part IV: table tax on the 24,600 of ordinary
// income (row 24,600-24,650: 600 + 15% of 18,625 = 3,393.75, so 3,394) plus 10% of the 1,500
// gain in the 15% bracket = 150: 3,544, less than the table tax on 26,100 (3,619). Withheld
// 2,400 + 900 = 3,300: 244 to pay.
TEST_F(InterviewWalk, SingleFilerWithTwoW2sInterestAndAStockSale) {
    start();
    snapshot("01-home");
    basics("Pat", "123-45-6789");
    click("IV_USInterview_FSUnmarried");
    choose("USF1040", "FS", 0);
    next("IV_USINTERVIEW_DEPENDENTS");
    lifeEvents();

    click("IV_USStep3_W2New");
    w2("Acme Tools", "12-3456789", 24000, 2400);
    click("IV_USStep3_W2Emp", "USDW2");
    w2("Bolt Supply", "98-7654321", 8000, 900);
    snapshot("03-your-w2s");
    next("IV_USSTEP3_NEWINVINC");
    click("IV_USStep3_IntNew");
    text("USD1099INT", "PAYER", "First Bank");
    money("USD1099INT", "INTEREST", 300);
    next("IV_USSTEP3_REVIEWINVINC");
    click("IV_USStep3_SaleEdit", "USDCAPGAIN");
    text("USDCAPGAIN", "PROPERTY", "100 sh. XYZ Corp.");
    date("USDCAPGAIN", "ACQUIRED", 1, 15, 2001);
    date("USDCAPGAIN", "SOLD", 9, 10, 2002);
    money("USDCAPGAIN", "SALES", 5500);
    money("USDCAPGAIN", "BASIS", 4000);
    snapshot("04-stock-sale");
    next("IV_USSTEP3_REVIEWINVINC");
    skip({"NEWBUSINC", "NEWRENTINC", "NEWPENSIONS", "NEWSTREFUND", "NEWSSB", "NEWOTHINC", "NEWIRA",
          "NEWEDUCATION", "NEWOTHADJ", "NEWTAXES", "NEWCHILDCARE", "NEWKIDTAX", "NEWCHILDTAX",
          "OTHERCREDITS", "NEWUNDERPAY", "OTHERPAYMENTS", "DONE"});
    illinoisAndReview();

    next("AD_USREVIEW_BALDUE"); // the one alert: tax to pay
    snapshot("05-alert");
    next("IV_USSTEP5_DONE");
    next("IV_USINTERVIEW_STEP6");
    next("IV_USSTEP6_BALDUE");
    next("IV_USSTEP6_HOWFILE");
    click("IV_USStep6_Paper");
    snapshot("06-paper-filing");
    next("IV_ILPAPER_STEP1");
    next("IV_USINTERVIEW_STEP7");
    next("IV_USSTEP7_EXIT");
    EXPECT_EQ(-24400, refundOwe());
}

// Married filing jointly, two children, the spouse's business on Schedule C, itemized
// deductions; e-filed with Illinois.
// Schedule C: 20,000 - 5,000 = 15,000; SE tax on 92.35% of it = 13,852.50 x 15.3% = 2,119.43,
// half (1,059.72) deducted. AGI 52,000 + 15,000 - 1,059.72 = 65,940.28. Itemized 2,500 +
// 3,000 + 9,000 + 1,200 = 15,700; four exemptions 12,000; taxable 38,240.28. Table row
// 38,200-38,250: 1,200 + 15% of 26,225 = 5,133.75, so 5,134; child tax credit 2 x 600;
// plus SE tax: 6,053.43. Withheld 4,000: 2,053.43 to pay.
TEST_F(InterviewWalk, MarriedCoupleWithTwoChildrenABusinessAndItemizedDeductions) {
    start();
    basics("Chris", "234-56-7890");
    click("IV_USInterview_Spouse");
    text("USF1040", "SPFNAME", "Dana");
    text("USF1040", "SPLNAME", "Sample");
    text("USF1040", "SPSSN", "345-67-8901");
    date("USF1040", "SPDOB", 7, 8, 1967);
    next("IV_USINTERVIEW_FSMARRIED");
    choose("USF1040", "FS", 1);
    snapshot("07-filing-status");
    next("IV_USINTERVIEW_DEPENDENTS");
    struct Child {
        const char* name;
        const char* ssn;
        const char* relation;
        int year;
    };
    for (const Child& c : {Child{"Robin", "456-78-9012", "Son", 1995},
                           Child{"Sky", "567-89-0123", "Daughter", 1998}}) {
        click("IV_USInterview_DepInfo", "USDDEP");
        text("USDDEP", "FNAME", c.name);
        text("USDDEP", "LNAME", "Sample");
        text("USDDEP", "SSN", c.ssn);
        text("USDDEP", "RELATION", c.relation);
        date("USDDEP", "DOB", 2, 3, c.year);
        page("USDDEP", "MONTHS")->SetLong(12);
        page("USDDEP", "MONTHS")->Refresh();
        next("IV_USINTERVIEW_DEPENDENTS");
    }
    lifeEvents();

    click("IV_USStep3_W2New");
    w2("Acme Tools", "12-3456789", 52000, 4000, true);
    next("IV_USSTEP3_NEWINVINC");
    next("IV_USSTEP3_NEWBUSINC");
    click("IV_USStep3_BusNew");
    text("USSCHC", "BUSNAME", "Dana's Design");
    tick("USSCHC", "SPOUSE");
    next("IV_USSTEP3_BUSINCOME");
    money("USSCHC", "L1", 20000);
    snapshot("08-schedule-c");
    next("IV_USSTEP3_BUSEXPENSES");
    money("USSCHC", "L28", 5000);
    next("IV_USSTEP3_REVIEWBUSINC");
    skip({"NEWRENTINC", "NEWPENSIONS", "NEWSTREFUND", "NEWSSB", "NEWOTHINC", "NEWIRA",
          "NEWEDUCATION", "REVIEWOTHADJ", "NEWTAXES"});
    click("IV_USStep3_ItemNew");
    next("IV_USSTEP3_ITEMTAXES");
    money("USSCHA", "L5", 2500);
    money("USSCHA", "L6", 3000);
    next("IV_USSTEP3_ITEMINTEREST");
    money("USSCHA", "L10", 9000);
    next("IV_USSTEP3_ITEMGIFTS");
    money("USSCHA", "L15", 1200);
    next("IV_USSTEP3_ITEMOTHER");
    next("IV_USSTEP3_REVIEWTAXES");
    snapshot("09-itemized");
    skip({"NEWCHILDCARE", "NEWKIDTAX", "REVIEWCHILDTAX", "OTHERCREDITS", "NEWUNDERPAY",
          "OTHERPAYMENTS", "DONE"});
    illinoisAndReview();

    next("AD_USREVIEW_BALDUE");
    next("IV_USSTEP5_DONE");
    next("IV_USSTEP5_JTVSSEP");
    next("IV_USINTERVIEW_STEP6");
    next("IV_USSTEP6_BALDUE");
    next("IV_USSTEP6_HOWFILE");
    click("IV_USStep6_EFile");
    next("IV_USSTEP6_EFSTATE"); // the e-file check finds nothing in its way
    next("IV_USSTEP6_FEDILOPTIONS");
    next("IV_USSTEP6_EFSIGN");
    next("IV_USSTEP6_EFCREATE");
    next("IV_USINTERVIEW_STEP7");
    next("IV_USSTEP7_EXIT");
    snapshot("10-done");
    EXPECT_EQ(-205343, refundOwe());
}

} // namespace
