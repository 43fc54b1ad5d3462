/*
 * Tests the page-record codec in its two forms. The History form writes a fixed header and then
 * four zero-terminated texts, and on reading back it leaves nextAudit, setFields and conditions
 * empty. The PageStack form also carries those three and round-trips samplePage whole. A third
 * test cuts each record at every length, to check that reading fails and never looks past its part
 * of the buffer.
 */
#include "core/bytereader.h"
#include "core/questioncodec.h"

#include <gtest/gtest.h>

#include <string>

using qv::PageRecordForm;

namespace {

// Most fields hold a value other than their default, so a field lost or put in the wrong place on
// the way back shows up when the whole Question is compared.
Question samplePage() {
    Question q;
    q.waiting = 1;
    q.branch = 2;
    q.done = 0;
    q.keep = 1;
    q.historyId = 0x01020304;
    q.reopened = 1;
    q.copyContext = {1, 0x0203, 7};
    q.script = "IV_USStep3";
    q.name = "NewWages";
    q.parentTarget = "IV_USStep3_Wages";
    q.nextAudit = "A2";
    q.form = "USDW2,NEWCOPY";
    q.setFields = {"USF1040.L7,1=1"};
    q.conditions = {"TRUE", "IF X.Y GOTO Z"};
    return q;
}

// A string literal with its embedded zero bytes.
template <std::size_t N>
std::string lit(const char (&text)[N]) {
    // N - 1 drops only the literal's own terminator, so the embedded zero bytes stay in the
    // string.
    return std::string(text, N - 1);
}

// Each integer becomes one char, so a header can be spelled out as numbers.
std::string bytes(std::initializer_list<int> values) {
    std::string s;
    for (int v : values)
        s.push_back(char(v));
    return s;
}

TEST(PageRecord, HistoryFormHasWordTwoFirstThenFourTexts) {
    std::string out;
    qv::WritePageRecord(out, samplePage(), PageRecordForm::History);
    const std::string expected = bytes({2, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 4, 3,
                                        2, 1, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 3, 2, 7, 0, 0, 0}) +
                                 lit("IV_USStep3\0NewWages\0IV_USStep3_Wages\0USDW2,NEWCOPY\0");
    EXPECT_EQ(expected, out);

    Question back;
    ASSERT_TRUE(qv::ReadPageRecord(out.data(), out.size(), back, PageRecordForm::History));
    Question want = samplePage();
    // The History form does not carry these three, so the expected page has them empty.
    want.nextAudit.clear();
    want.setFields.clear();
    want.conditions.clear();
    EXPECT_EQ(want, back);
}

TEST(PageRecord, PageStackFormCarriesNextAuditAndTheThreeLists) {
    std::string out;
    qv::WritePageRecord(out, samplePage(), PageRecordForm::PageStack);
    // The record ends with parentTarget, nextAudit and form, then the lists as zero-terminated
    // lines, each list closed by one more zero; the empty list between setFields and conditions is
    // that lone extra zero.
    const std::string tail =
        lit("IV_USStep3_Wages\0A2\0USDW2,NEWCOPY\0USF1040.L7,1=1\0\0\0TRUE\0IF X.Y GOTO Z\0\0");
    ASSERT_GE(out.size(), tail.size());
    EXPECT_EQ(tail, out.substr(out.size() - tail.size()));

    Question back;
    qv::ByteReader in(out.data(), out.size());
    ASSERT_TRUE(qv::ReadPageRecord(in, back, PageRecordForm::PageStack));
    // atEnd shows the reader took exactly the record, no more and no less.
    EXPECT_TRUE(in.atEnd());
    EXPECT_EQ(samplePage(), back);
}

// Every cut of a record fails cleanly, and a reader over a part of a buffer never reads the
// bytes after its part.
TEST(PageRecord, TruncatedRecordsFailWithoutReadingPastTheirEnd) {
    for (PageRecordForm form : {PageRecordForm::History, PageRecordForm::PageStack}) {
        std::string out;
        qv::WritePageRecord(out, samplePage(), form);
        for (std::size_t cut = 0; cut < out.size(); ++cut) {
            // Readable bytes with an 'X' follow the cut, so a reader that overran its length would
            // pick them up, and the check on form below would catch it.
            std::string buffer = out.substr(0, cut) + lit("X\0\0\0\0\0");
            // The reader gets only cut bytes, although the buffer behind it is longer.
            qv::ByteReader in(buffer.data(), cut);
            Question q;
            EXPECT_FALSE(qv::ReadPageRecord(in, q, form)) << cut;
            EXPECT_LE(in.pos(), cut);
            EXPECT_EQ(std::string::npos, q.form.find('X')) << cut;
        }
    }
}

} // namespace
