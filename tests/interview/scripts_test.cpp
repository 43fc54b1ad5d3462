/*
 * Tests how interview scripts are read and walked. The text (.ivs) and compiled (FEDERAL.DAT)
 * forms must yield the same question, and tags may be in any letter case. The engine's branch
 * stack takes questions as the load flags say, audit walks fire through alert filters and Next
 * Audit links, and cycles end. Low-level tests cover TextScript's forward search and
 * CompiledScript's fixed record layout, including records whose lengths run past their entry.
 */
#include "platform/text.h"
#include "referencereturn.h"
#include "script/compiledscript.h"
#include "script/condition.h"
#include "script/interviewengine.h"
#include "script/textscript.h"
#include "testenv.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Returns the command's standard output; a nonzero exit status adds a non-fatal failure, and if
// popen fails the output is simply empty.
std::string run(const std::string& command) {
    std::string output;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, p))
            output += buffer;
        if (pclose(p) != 0)
            ADD_FAILURE() << command << " failed";
    }
    return output;
}

class ScriptTest : public ReferenceReturnTest {
protected:
    // Copies a fixture into the test's program directory, overwriting one left there by an earlier
    // test.
    void install(const char* file) {
        fs::copy_file(qvtest::fixture(std::string("interview/") + file),
                      qvtest::env().progDir + file, fs::copy_options::overwrite_existing);
    }
    // FEDERAL.DAT of the test's program directory with the compiled form of a fixture added.
    void compileIntoFederal(const char* script) {
        // The script is compiled to a file under the environment root, and that entry is added to
        // a copy of the build's FEDERAL.DAT, which is then saved into the program directory.
        const std::string compiled = qvtest::env().root + script + ".bin";
        run(qvtest::binDir() + "qvdat compile-script " + qvtest::fixture("interview/") + script +
            ".ivs " + compiled);
        CMemDataFile dat;
        ASSERT_EQ(1, dat.Open(qvtest::buildProgDir() + "FEDERAL.DAT"));
        const std::string entry = qvtest::readFile(compiled);
        ASSERT_EQ(1, dat.Put(script, entry.data(), std::uint32_t(entry.size())));
        // The old file is removed first, so the saved DAT is written fresh.
        fs::remove(qvtest::env().progDir + "FEDERAL.DAT");
        ASSERT_EQ(1, dat.Save(qvtest::env().progDir + "FEDERAL.DAT"));
    }
    // Built on first use because set exists only after loadModules. History ids count up from 1,
    // so the first question loaded gets id 1.
    InterviewEngine& engine() {
        if (!m_engine) {
            m_engine = std::make_unique<InterviewEngine>(*set);
            m_engine->setHistoryAdd([this](Question&) { return ++historyIds; });
        }
        return *m_engine;
    }
    // A copy, so later loads cannot change what the test holds.
    Question top() { return *engine().branchStack().back(); }

    int historyIds = 0;
    std::unique_ptr<InterviewEngine> m_engine;
};

TEST_F(ScriptTest, TextAndCompiledFormsReadTheSameQuestion) {
    // Both forms are put in place before the modules load; while the .ivs file is there, the
    // question comes from the text.
    compileIntoFederal("IV_USTest");
    install("IV_USTest.ivs");
    loadModules();

    ASSERT_TRUE(engine().LoadScript("IV_USTest_Step1"));
    const Question fromText = top();
    // The text form keeps the line break as CR LF.
    EXPECT_EQ("<p>First line\r\nsecond line</p><b>more</b>", fromText.text);
    EXPECT_EQ("TGX_STEP1", fromText.tgxHelpId);
    EXPECT_EQ("IV_USAdvisor", fromText.advisorScript);
    EXPECT_EQ((std::vector<std::string>{"USF1040.TPBLIND,1=1", "USF1040.TP65,1=0"}),
              fromText.setFields);
    // The line with a comment after its target is dropped whole.
    EXPECT_EQ((std::vector<std::string>{"IF USF1040.TPBLIND,1 GOTO IV_USTEST_STEP2",
                                        "IF TRUE GOTO IV_USTEST_STEP2"}),
              fromText.nextQuestions);
    EXPECT_EQ("IV_USTest", fromText.script);
    EXPECT_EQ("Step1", fromText.name);
    EXPECT_EQ("None", fromText.parentTarget);
    EXPECT_EQ(1, fromText.keep);
    EXPECT_EQ(1, fromText.done);
    EXPECT_EQ(1, fromText.historyId);

    // With the text file gone, the same name is served from the compiled entry; the lookup of the
    // file name ignores letter case.
    fs::remove(qvtest::env().progDir + "IV_USTest.ivs");
    EXPECT_FALSE(engine().ScriptFileExists("iv_ustest.IVS"));
    ASSERT_TRUE(engine().LoadScript("IV_USTest_Step1"));
    EXPECT_EQ(1u, engine().branchStack().size()); // the same question replaces the top
    Question fromEntry = top();
    // The compiled form shows the line break as two blanks; once text and historyId are aligned,
    // every other field matches.
    EXPECT_EQ("<p>First line  second line</p><b>more</b>", fromEntry.text);
    fromEntry.text = fromText.text;
    fromEntry.historyId = fromText.historyId;
    EXPECT_EQ(fromText, fromEntry);

    // The qvdat listing gives one tab-separated line per question, with counts for the lists.
    const std::string listing = run(qvtest::binDir() + "qvdat questions " + qvtest::env().progDir +
                                    "FEDERAL.DAT IV_USTest");
    EXPECT_NE(std::string::npos, listing.find("Step1\tform=USF1040,1\tnextAudit=\tsetFields=2"
                                              "\tnextQuestions=2\tconditions=1"))
        << listing;
    EXPECT_NE(std::string::npos, listing.find("Step3\tform=USDW2,NEWCOPY")) << listing;
}

TEST_F(ScriptTest, TagsReadAlikeInAnyLetterCase) {
    install("IV_USTest.ivs");
    loadModules();
    ASSERT_TRUE(engine().LoadScript("IV_USTest_Step2"));
    Question upper = top();
    // A bare name is looked up in the script of the current question; Step3 is written with
    // lower-case tags.
    ASSERT_TRUE(engine().LoadScript("step3")); // a bare name: the current script
    Question lower = top();
    EXPECT_EQ("Same page", lower.text);
    EXPECT_EQ("A9", lower.nextAudit);
    // Step2 and Step3 differ only in name and history id, so aligning those shows the tags read
    // alike.
    lower.name = upper.name;
    lower.historyId = upper.historyId;
    EXPECT_EQ(upper, lower);
}

TEST_F(ScriptTest, PlacingOnTheBranchStack) {
    install("IV_USTest.ivs");
    loadModules();
    InterviewEngine& e = engine();
    ASSERT_TRUE(e.LoadScript("IV_USTest_Step1"));
    // Once Step1 is marked not done, it becomes the parent of Step2.
    e.branchStack().back()->done = 0; // an open question becomes the parent of the next
    ASSERT_TRUE(e.LoadScript("IV_USTest_Step2"));
    EXPECT_EQ("IV_USTest_Step1", top().parentTarget);
    // Loading the top question again replaces it, so the size stays 2.
    ASSERT_TRUE(e.LoadScript("Step2"));
    EXPECT_EQ(2u, e.branchStack().size());
    // The pending back target is used up by the next load and becomes that question's
    // parentTarget.
    e.setPendingBackTarget("IV_USOther_Back");
    ASSERT_TRUE(e.LoadScript("Step3"));
    EXPECT_EQ("IV_USOther_Back", top().parentTarget);
    EXPECT_EQ("", e.pendingBackTarget());
    EXPECT_EQ(3u, e.branchStack().size());

    // A branch takes the place of the top unless the top is kept.
    ASSERT_TRUE(e.LoadScript("IV_USTest_Step1", true, false, false));
    // With the first flag alone, the question replaces the top and is marked as a branch, so the
    // size stays 3.
    EXPECT_EQ(3u, e.branchStack().size());
    EXPECT_EQ(1, top().branch);
    EXPECT_EQ("Step2", e.branchStack()[1]->name);
    // With the second flag added, the top is kept and the branch is pushed on it, giving 4.
    ASSERT_TRUE(e.LoadScript("IV_USTest_Step3", true, true, false));
    EXPECT_EQ(4u, e.branchStack().size());
    EXPECT_EQ(e.currentQuestion(), e.branchStack().back().get());

    // Nothing loads for an unknown module, question or script; load-only leaves the stack.
    EXPECT_FALSE(e.LoadScript("IV_ZZTest_Step1"));
    EXPECT_FALSE(e.LoadScript("IV_USTest_Step9"));
    EXPECT_FALSE(e.LoadScript("IV_USNone_Step1"));
    // With the third flag the load succeeds but places nothing, so the stack keeps 4.
    EXPECT_TRUE(e.LoadScript("IV_USTest_Step1", false, false, true));
    EXPECT_EQ(4u, e.branchStack().size());
}

TEST_F(ScriptTest, AuditWalkStopsAtTheFirstAlertAndFollowsNextAudit) {
    install("IV_USTest.ivs");
    install("AD_USAlerts.ivs");
    install("AD_USMore.ivs");
    loadModules();
    InterviewEngine& e = engine();
    // The walk copies this context into the questions it places, as checked on A2.
    const CopyContext context{1, 1, 1};
    e.setCopyContext(context);

    // With no filter, A1 fires itself: the engine stays in audit mode with one entry.
    ASSERT_TRUE(e.LoadScript("AD_USAlerts_A1"));
    EXPECT_FALSE(e.interviewMode());
    ASSERT_EQ(1u, e.branchStack().size());
    EXPECT_EQ("A1", top().name);
    EXPECT_EQ("AD_USAlerts", top().script);

    // With green alerts filtered out the walk passes A1, does not fire on A2, follows its
    // Next Audit into another script and there fires into an interview question.
    e.ClearStack();
    // The filter returns false for green alerts, which then do not fire.
    e.setAlertFilter([](const Question& q) { return q.lhImages != "IDB_GREENALERT"; });
    ASSERT_TRUE(e.LoadScript("AD_USAlerts_A1"));
    EXPECT_TRUE(e.interviewMode());
    // The stack is A2, kept open, then B1 from AD_USMore, then the interview question Step2 on
    // top; audit entries hold upper-case script names, so the top's script is compared ignoring
    // case.
    ASSERT_EQ(3u, e.branchStack().size());
    const Question& a2 = *e.branchStack()[0];
    EXPECT_EQ("A2", a2.name);
    EXPECT_EQ("AD_USALERTS", a2.script);
    EXPECT_EQ(context, a2.copyContext);
    EXPECT_EQ(1, a2.keep);
    EXPECT_EQ(0, a2.done);
    EXPECT_EQ("B1", e.branchStack()[1]->name);
    EXPECT_EQ("AD_USMORE", e.branchStack()[1]->script);
    EXPECT_EQ("Step2", top().name);
    EXPECT_TRUE(pf::iequals("IV_USTest", top().script));
    EXPECT_EQ(e.currentQuestion(), e.branchStack().back().get());

    // An audit term loads without placing anything.
    e.ClearStack();
    e.setAlertFilter(nullptr);
    // Audit terms in a condition are evaluated without touching the stack.
    Condition term("IF (AD_USAlerts_A1) && NOT (AD_USAlerts_A7) GOTO X", &e, *set, nullptr, false);
    EXPECT_TRUE(term.Evaluate());
    EXPECT_TRUE(e.branchStack().empty());
    EXPECT_TRUE(e.interviewMode());
}

// A Next Audit that leads back to where it started ends the walk instead of running forever;
// so does an audit term that names its own question.
TEST_F(ScriptTest, CyclesInAuditScriptsEnd) {
    // A1's Next Audit names A1 itself, and A2's condition names A2.
    qvtest::writeFile(qvtest::env().progDir + "AD_USLoop.ivs",
                      "<Script>\n<Question>\n<Name>\nA1\n<Conditions>\nIF FALSE GOTO X\n"
                      "</Conditions>\n<Next Audit>\nAD_USLoop_A1\n</Question>\n<Question>\n"
                      "<Name>\nA2\n<Conditions>\nIF (AD_USLoop_A2) GOTO X\n</Conditions>\n"
                      "</Question>\n</Script>\n");
    loadModules();
    // The load fails but leaves entries behind, so the stack is cleared before the second case.
    EXPECT_FALSE(engine().LoadScript("AD_USLoop_A1"));
    EXPECT_FALSE(engine().branchStack().empty());
    engine().ClearStack();
    EXPECT_FALSE(engine().LoadScript("AD_USLoop_A2"));
}

TEST(TextScriptReader, QuestionsEndAtTheirCloseTagOrTheEndOfTheFile) {
    TextScript script;
    // A is closed by its close tag, B carries a form, and C runs to the end of the file with no
    // close tag.
    script.SetContent("<Script>\r\n<Question>\r\n<Name>\r\nA\r\n<Conditions>\r\nTRUE\r\n"
                      "</Question>\r\n<Question>\r\n<Name>\r\nB\r\n<Form>\r\nUSDW2,1\r\n"
                      "</Question>\r\n<Question>\r\n<Name>\r\nC\r\n<Form>\r\nUSF1040,1");
    Question a, b, c;
    // The name is matched ignoring case: "a" finds A.
    ASSERT_TRUE(script.FindAndRead("a", a));
    EXPECT_EQ(std::vector<std::string>{"TRUE"}, a.conditions);
    EXPECT_EQ("", a.form); // the list's closing question tag ends the question
    ASSERT_TRUE(script.FindAndRead("B", b));
    EXPECT_EQ("USDW2,1", b.form);
    ASSERT_TRUE(script.FindAndRead("C", c));
    EXPECT_EQ("USF1040,1", c.form);
    // Each search starts after the last question read; Rewind returns to the start.
    EXPECT_FALSE(script.FindAndRead("A", a)); // searching goes on forward only
    script.Rewind();
    EXPECT_TRUE(script.FindAndRead("A", a));
}

// The line after a name that does not match is never tested as a name tag, so a name tag
// standing there does not start a question.
TEST(TextScriptReader, TheLineAfterANameThatDoesNotMatchIsPassedOver) {
    TextScript script;
    script.SetContent("<Script>\r\n<Question>\r\n<Name>\r\nA\r\n<Name>\r\nB\r\n<Form>\r\n"
                      "USDW2,1\r\n</Question>\r\n<Question>\r\n<Name>\r\nC\r\n</Question>");
    Question q;
    // The line after A, which is the <Name> tag, is skipped, so "B" is never taken as a name.
    EXPECT_FALSE(script.FindAndRead("B", q));
    script.Rewind();
    ASSERT_TRUE(script.FindAndRead("C", q));
    EXPECT_EQ("C", q.name);
}

// A record laid out by hand at the offsets of the format: every field lands where it belongs.
TEST(CompiledScriptReader, ReadsTheRecordLayoutByteForByte) {
    // A 304-byte fixed part: the total length in bytes 0 and 1, fixed text slots at 2, 34, 66, 98
    // and 194, and seven two-byte lengths from 290 for the variable texts.
    std::string rec(304, '\0');
    auto put = [&](std::size_t offset, const char* text) {
        rec.replace(offset, std::strlen(text), text);
    };
    put(2, "Name1");
    put(34, "Audit2");
    put(66, "Advisor3");
    put(98, "Help4");
    put(194, "tgxHelp5");
    const char* texts[] = {"L", "HP", "WIN", "INPU", "USDW2", "RHCTL6", "Page\\ntext"};
    for (int i = 0; i < 7; ++i)
        rec[std::size_t(290 + 2 * i)] = char(std::strlen(texts[i]));
    // The page text's bytes come first, although its length sits in the last slot.
    rec += std::string("Page\\ntext") + "L" + "HP" + "WIN" + "INPU" + "USDW2" + "RHCTL6";
    // Three lists follow, each of zero-terminated lines closed by one more zero; the "// gone"
    // line is dropped on reading.
    rec += std::string("S1\0S2\0\0", 7) + std::string("N1\0// gone\0\0", 12) +
           std::string("TRUE\0\0", 6);
    // The length is stored low byte first. Two records back to back check that next lands on the
    // second one and that ReadAll finds both.
    rec[0] = char(rec.size() & 0xFF);
    rec[1] = char(rec.size() >> 8);
    const std::string entry = rec + rec;

    Question q;
    std::size_t next = 0;
    ASSERT_TRUE(CompiledScript::ReadRecord(entry.data(), entry.size(), 0, q, next));
    EXPECT_EQ(rec.size(), next);
    EXPECT_EQ("Name1", q.name);
    EXPECT_EQ("Audit2", q.nextAudit);
    EXPECT_EQ("Advisor3", q.advisorScript);
    EXPECT_EQ("Help4", q.helpId);
    EXPECT_EQ("tgxHelp5", q.tgxHelpId);
    EXPECT_EQ("L", q.lhImages);
    EXPECT_EQ("HP", q.hpImages);
    EXPECT_EQ("WIN", q.windows);
    EXPECT_EQ("INPU", q.input);
    EXPECT_EQ("USDW2", q.form);
    EXPECT_EQ("RHCTL6", q.rhControls);
    EXPECT_EQ("Page  text", q.text); // backslash-n shows as two blanks
    EXPECT_EQ((std::vector<std::string>{"S1", "S2"}), q.setFields);
    EXPECT_EQ(std::vector<std::string>{"N1"}, q.nextQuestions);
    EXPECT_EQ(std::vector<std::string>{"TRUE"}, q.conditions);
    EXPECT_EQ(2u, CompiledScript::ReadAll(entry.data(), entry.size()).size());

    // The writer lays the same question out in the same bytes.
    q.text = "Page\\ntext";
    std::string written;
    q.nextQuestions.push_back("// gone");
    ASSERT_TRUE(CompiledScript::Write(written, q));
    EXPECT_EQ(rec, written);
}

// Records cut short or claiming more than their entry holds read nothing beyond the entry.
TEST(CompiledScriptReader, LengthsRunningPastTheEntryReadNothingBeyondIt) {
    Question q;
    q.name = "Q1";
    q.text = std::string(40, 't');
    q.form = "USF1040,1";
    q.conditions = {"TRUE"};
    std::string entry;
    ASSERT_TRUE(CompiledScript::Write(entry, q));
    std::string tooLong = entry;
    // Bytes 302 and 303 are the last length slot (290 + 2 × 6), the page text's, so the record
    // claims far more than the entry holds.
    tooLong[302] = char(0xFF); // text length 65535
    tooLong[303] = char(0xFF);
    for (const std::string& base : {entry, tooLong}) {
        for (std::size_t cut = 0; cut <= base.size(); ++cut) {
            // The 64 'Z' bytes past the cut would appear in a text if the reader went beyond its
            // limit.
            const std::string buffer = base.substr(0, cut) + std::string(64, 'Z');
            Question read;
            std::size_t next = 0;
            // A read at a given cut may succeed or fail; only successful reads are checked for
            // stray bytes.
            if (CompiledScript::ReadRecord(buffer.data(), cut, 0, read, next)) {
                for (const std::string* t : {&read.text, &read.form, &read.rhControls})
                    EXPECT_EQ(std::string::npos, t->find('Z')) << cut;
                for (const std::string& line : read.conditions)
                    EXPECT_EQ(std::string::npos, line.find('Z')) << cut;
            }
        }
    }
    Question back;
    // Find matches the name ignoring case: "q1" finds Q1.
    ASSERT_TRUE(CompiledScript::Find(entry.data(), entry.size(), "q1", back));
    EXPECT_EQ(q, back);
}

} // namespace
