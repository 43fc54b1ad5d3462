// The interview content the build packs into the module data files: the build-time check that
// guards it, and the federal review run on a return with known faults.
#include "fields/daynumber.h"
#include "html/parser/pagepreprocessor.h"
#include "platform/text.h"
#include "referencereturn.h"
#include "script/interviewengine.h"
#include "script/overridescripts.h"
#include "storage/datafile.h"
#include "storage/memdatafile.h"
#include "testenv.h"

#include <quorva/field.h>

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The check the build runs, over data files in `dir`.
qvtest::ToolRun checkInterview(const std::string& dir) {
    const std::string prog = qvtest::buildProgDir();
    return qvtest::runTool(
        "qvdat", {"check-interview", "--calc", "FEDERAL=" + prog + "FEDCALC.so", "--calc",
                  "IL=" + prog + "ILCALC.so", "--calc", "NH=" + prog + "NHCALC.so", "--targets",
                  qvtest::sourceDir() + "content/federal/interview/program-targets.txt",
                  dir + "FEDERAL.DAT", dir + "IL.DAT", dir + "NH.DAT"});
}

// A one-question script whose only condition is `line`.
std::string probeScript(const std::string& line) {
    return "<Script>\n<Question>\n<Name>\nOne\n<Conditions>\n" + line +
           "\n</Conditions>\n<Text>\n<P>Probe</P>\n</Text>\n</Question>\n</Script>\n";
}

TEST(InterviewContentCheck, PassesTheShippedContentAndFailsOnATargetThatIsNotThere) {
    const std::string dir = qvtest::env().root + "dat/";
    fs::create_directories(dir);
    for (const char* file : {"IL.DAT", "NH.DAT"})
        fs::copy_file(qvtest::buildProgDir() + file, dir + file);
    struct Case {
        const char* line;
        const char* problem; // nullptr: the check passes
    };
    const Case cases[] = {
        {"GOTO IV_USInterview_Step1", nullptr},
        {"IF USF1040.HAVEWAGES,1 GOTO IV_USInterview_NoSuchPage",
         "IV_USPROBE_One: \"IV_USINTERVIEW_NOSUCHPAGE\" names no question"},
        {"GOTO IV_USNoSuchScript_Step1", "\"IV_USNOSUCHSCRIPT_STEP1\" names no question"},
        {"GOTO TWO", "IV_USPROBE_One: \"TWO\" names no question"},
        {"IF USF1040.NOSUCHFIELD,1 GOTO ONE", "form USF1040 has no field NOSUCHFIELD"},
        {"IF USF1040.HAVEWAGES,1 && GOTO ONE", "missing operand"},
        {"IF USF1040.HAVEWAGES,1 GOTO ONE", "the last condition line is not an unconditional GOTO"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        qvtest::writeFile(dir + "IV_USProbe.ivs", probeScript(c.line));
        const auto compiled =
            qvtest::runTool("qvdat", {"compile-script", dir + "IV_USProbe.ivs", dir + "probe.bin"});
        ASSERT_EQ(0, compiled.status) << compiled.err;
        CMemDataFile dat;
        ASSERT_EQ(1, dat.Open(qvtest::buildProgDir() + "FEDERAL.DAT"));
        const std::string entry = qvtest::readFile(dir + "probe.bin");
        ASSERT_EQ(1, dat.Put("IV_USPROBE", entry.data(), std::uint32_t(entry.size())));
        fs::remove(dir + "FEDERAL.DAT");
        ASSERT_EQ(1, dat.Save(dir + "FEDERAL.DAT"));

        const auto run = checkInterview(dir);
        if (!c.problem) {
            EXPECT_EQ(0, run.status) << run.err;
            EXPECT_NE(std::string::npos, run.out.find("ok: ")) << run.out;
        } else {
            EXPECT_EQ(1, run.status);
            EXPECT_NE(std::string::npos, run.err.find(c.problem)) << run.err;
        }
    }
}

TEST(InterviewContentCheck, ListsEveryQuestionOfEveryScript) {
    const auto run =
        qvtest::runTool("qvdat", {"questions", qvtest::buildProgDir() + "FEDERAL.DAT"});
    ASSERT_EQ(0, run.status) << run.err;
    for (const char* name : {"IV_USINTERVIEW_HomePage\t", "IV_USSTEP3_ReviewWages\tform=",
                             "AD_USREVIEW_TPSSN\t", "IV_USSTEP7_EXIT\t"})
        EXPECT_NE(std::string::npos, run.out.find(name)) << name;
}

// The federal review walked the way the interview walks it: each alert's next audit loaded in
// turn until the walk hands over to the interview.
class FederalReview : public ReferenceReturnTest {
protected:
    CFormCopy* add(const char* formName) { return fed->AddFormCopy(form(formName), 1, 0); }
    CField* in(CFormCopy* c, const char* name, int element = 0) {
        CField* f = c->GetField(fed->FindField(c->GetFormIndex(), name, element));
        EXPECT_NE(nullptr, f) << name;
        return f;
    }
    void text(CFormCopy* c, const char* name, const char* value) {
        in(c, name)->SetText(value);
        in(c, name)->Refresh();
    }
    void money(CFormCopy* c, const char* name, std::int64_t dollars, int element = 0) {
        in(c, name, element)->SetMoney(dollars * 100);
        in(c, name, element)->Refresh();
    }
    void date(CFormCopy* c, const char* name, int m, int d, int y, int element = 0) {
        in(c, name, element)->SetDate(qv::DayNumber(m, d, y));
        in(c, name, element)->Refresh();
    }
    // A single filer with one W-2 and nothing the review would raise: the new W-2 copy.
    CFormCopy* enterSingleFilerWithAW2(CFormCopy* f1040) {
        text(f1040, "FNAME", "Ann");
        text(f1040, "LNAME", "Example");
        text(f1040, "SSN", "123-45-6789");
        date(f1040, "TPDOB", 3, 4, 1970);
        in(f1040, "FS")->SetChoice(0);
        in(f1040, "FS")->Refresh();
        CFormCopy* w2 = add("USDW2");
        text(w2, "EMPLOYER", "Acme Tools");
        text(w2, "EIN", "12-3456789");
        money(w2, "WAGES", 30000);
        money(w2, "FEDWH", 3500);
        return w2;
    }

    // The names of the alerts shown, in order, and where the walk ended.
    std::vector<std::string> walk(InterviewEngine& engine, std::string& endedAt) {
        std::vector<std::string> shown;
        bool loaded = engine.LoadScript("AD_USReview_TPName");
        for (int guard = 0; loaded && guard < 100; ++guard) {
            const Question* q = engine.currentQuestion();
            if (q->script.rfind("IV_", 0) == 0) {
                endedAt = q->FullName();
                for (char& c : endedAt)
                    c = char(std::toupper(static_cast<unsigned char>(c)));
                return shown;
            }
            shown.push_back(q->name);
            loaded = engine.LoadScript(q->nextAudit);
        }
        endedAt = "(walk ended without reaching the interview)";
        return shown;
    }
};

TEST_F(FederalReview, SixFaultsGiveExactlyTheirSixAlertsEachLeadingToItsField) {
    loadModules();
    CFormCopy* f1040 = copy("USF1040", 1);
    text(f1040, "FNAME", "Ann");
    text(f1040, "LNAME", "Example");
    text(f1040, "SSN", "123-45-67"); // fault 1: too short
    date(f1040, "TPDOB", 3, 4, 1970);
    in(f1040, "FS")->SetChoice(0);
    in(f1040, "FS")->Refresh();

    CFormCopy* w2a = add("USDW2");
    text(w2a, "EMPLOYER", "Acme Tools"); // fault 2: no EIN
    money(w2a, "WAGES", 30000);
    money(w2a, "FEDWH", 3000);
    CFormCopy* w2b = add("USDW2");
    text(w2b, "EMPLOYER", "Bolt Supply");
    text(w2b, "EIN", "12-3456789");
    money(w2b, "WAGES", 1000);
    money(w2b, "FEDWH", 2500); // fault 3: withholding above wages

    CFormCopy* sale = add("USDCAPGAIN");
    text(sale, "PROPERTY", "100 sh. XYZ");
    date(sale, "ACQUIRED", 6, 1, 2002);
    date(sale, "SOLD", 3, 1, 2002); // fault 4: sold before bought
    money(sale, "SALES", 1000);
    money(sale, "BASIS", 800);

    CFormCopy* est = add("USWESTPMT");
    money(est, "PAID", 500, 0); // fault 5: no date paid
    date(est, "DATE", 6, 17, 2002, 1);
    money(est, "PAID", 500, 1);

    CFormCopy* supp = copy("USW1040SUPP", 1);
    in(supp, "DIRECTDEP")->SetChecked(1); // fault 6: direct deposit, no account number
    in(supp, "DIRECTDEP")->Refresh();
    text(supp, "ROUTING", "071000013");

    ASSERT_GT(field("USF1040", 1, "L71a")->GetMoney(), 0) << "the return must show a refund";
    copy("USFAudit", 1)->Prepare();
    check("USFAudit", 1, "AllAlerts");

    InterviewEngine engine(*set);
    engine.setAlertFilter([](const Question& q) {
        // Every alert but one that is only an e-file alert.
        return q.lhImages.find("IDB_EFALERT") == std::string::npos ||
               q.lhImages.find("IDB_REDALERT") != std::string::npos;
    });
    std::string endedAt;
    const std::vector<std::string> shown = walk(engine, endedAt);
    EXPECT_EQ((std::vector<std::string>{"TPSSN", "W2EIN", "W2WHOver", "CGSoldFirst", "EstNoDate",
                                        "DirectDep"}),
              shown);
    EXPECT_EQ("IV_USSTEP5_DONE", endedAt);

    // Each alert names its field or offers the question that holds it, and that question
    // really asks for the field.
    struct Lead {
        const char* alert;
        const char* target;
        const char* field;
    };
    for (const Lead& lead : {Lead{"TPSSN", "IV_USInterview_TPName", "FIELD=USF1040.SSN"},
                             Lead{"W2EIN", "IV_USStep3_W2Emp", "FIELD=USDW2.EIN"},
                             Lead{"W2WHOver", "IV_USStep3_W2Amounts", "FIELD=USDW2.FEDWH"},
                             Lead{"CGSoldFirst", "IV_USStep3_SaleEdit", "FIELD=USDCAPGAIN.SOLD"},
                             Lead{"EstNoDate", "IV_USStep3_EstEdit", "FIELD=USWESTPMT.DATE(0)"},
                             Lead{"DirectDep", "IV_USStep6_Refund", "FIELD=USW1040SUPP.ACCOUNT"}}) {
        SCOPED_TRACE(lead.alert);
        ASSERT_TRUE(engine.LoadScript(std::string("AD_USReview_") + lead.alert));
        const Question* q = engine.currentQuestion();
        EXPECT_NE(std::string::npos, q->text.find(std::string("script=") + lead.target));
        ASSERT_TRUE(engine.LoadScript(lead.target));
        EXPECT_NE(std::string::npos, engine.currentQuestion()->text.find(lead.field));
    }
}

TEST_F(FederalReview, ACleanReturnGoesStraightBackToTheInterview) {
    loadModules();
    enterSingleFilerWithAW2(copy("USF1040", 1));
    copy("USFAudit", 1)->Prepare();
    check("USFAudit", 1, "AllAlerts");

    InterviewEngine engine(*set);
    engine.setAlertFilter([](const Question&) { return true; });
    std::string endedAt;
    EXPECT_TRUE(walk(engine, endedAt).empty());
    EXPECT_EQ("IV_USSTEP5_DONE", endedAt);
}

// The pages that clear an override or an estimate, one per field, come in the review after the
// alerts that count them, and the review goes on from the last of them with Continue.
TEST_F(FederalReview, EachOverriddenAndEstimatedFieldHasItsClearingPageInTheReview) {
    loadModules();
    CFormCopy* f1040 = copy("USF1040", 1);
    CFormCopy* w2 = enterSingleFilerWithAW2(f1040);
    in(w2, "FEDWH")->SetFlag(FF_ESTIMATED, 1);
    in(w2, "FEDWH")->Refresh();
    in(f1040, "L40")->SetFlag(FF_OVERRIDDEN, 1); // the exemptions typed over
    in(f1040, "L40")->SetMoney(310000);
    in(f1040, "L40")->Refresh();
    copy("USFAudit", 1)->Prepare();
    check("USFAudit", 1, "AllAlerts");
    OverrideScripts::Write(*set, qvtest::env().progDir, true, true, false);

    InterviewEngine engine(*set);
    engine.setAlertFilter([](const Question&) { return true; });
    ASSERT_TRUE(engine.LoadScript("AD_USReview_TPName"));
    std::vector<std::string> shown;
    for (int guard = 0; guard < 20; ++guard) {
        const Question* q = engine.currentQuestion();
        shown.push_back(pf::upper(q->FullName()));
        if (q->script.rfind("IV_", 0) == 0 || !engine.GoNext())
            break;
    }
    EXPECT_EQ((std::vector<std::string>{"AD_USREVIEW_ESTIMATED", "AD_USREVIEW_OVERRIDES",
                                        "AD_USOVERRIDES_OVERRIDE0", "AD_USOVERRIDES_OVERRIDE1",
                                        "IV_USSTEP5_DONE"}),
              shown);
}

// The comparison page shows both taxes the module figures, once the return is joint: 40,000
// of the taxpayer's wages and 20,000 of the spouse's come to 6,326 jointly and 5,828 + 1,661
// separately (worked in the module's own test).
TEST_F(FederalReview, TheComparisonPageShowsTheJointAndTheSeparateTax) {
    loadModules();
    CFormCopy* f1040 = copy("USF1040", 1);
    text(f1040, "SPFNAME", "Dana");
    in(f1040, "FS")->SetChoice(1);
    in(f1040, "FS")->Refresh();
    money(add("USDW2"), "WAGES", 40000);
    CFormCopy* spouses = add("USDW2");
    in(spouses, "SPOUSE")->SetChecked(1);
    money(spouses, "WAGES", 20000);
    InterviewEngine engine(*set);
    ASSERT_TRUE(engine.LoadScript("IV_USStep5_JtVsSep"));
    const Question& q = *engine.currentQuestion();
    ASSERT_EQ("USWJtVsSep,1", q.form); // the page makes the worksheet's copy it shows
    CFormCopy* sheet = add("USWJtVsSep");
    // The page's "Compare" button shows the report of the tax guide on the same copy.
    CDataFile guide;
    ASSERT_EQ(1, guide.Open(qvtest::env().progDir + "TAX GUIDE.DAT"));
    std::string report(guide.GetLength("FILE_jtvssep"), '\0');
    ASSERT_FALSE(report.empty());
    ASSERT_EQ(1, guide.Get("FILE_jtvssep", report.data()));
    const auto shown = [&](const std::string& page) {
        PagePreprocessor pre;
        pre.setModules(set.get());
        pre.setCurrentCopy(sheet);
        std::string out;
        pre.Preprocess(out, page);
        return out;
    };
    const std::string* const pages[] = {&q.text, &report};
    for (const std::string* page : pages) {
        const std::string joint = shown(*page);
        for (const char* figure : {"$6,326.00", "$5,828.00", "$1,661.00", "$7,489.00", "$1,163.00"})
            EXPECT_NE(std::string::npos, joint.find(figure)) << figure << "\n" << joint;
    }

    in(f1040, "FS")->SetChoice(2);
    in(f1040, "FS")->Refresh();
    for (const std::string* page : pages) {
        const std::string separate = shown(*page);
        EXPECT_EQ(std::string::npos, separate.find("$6,326.00"));
        EXPECT_NE(std::string::npos, separate.find("figured from a joint return"));
    }
}

} // namespace
