#include "output/reportgenerator.h"
#include "output/reportpage.h"
#include "returntest.h"
#include "testenv.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using qv::GenerateReport;
using qv::ReportPage;

std::size_t count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// Where `a` comes before `b` in the page; fails when either is missing.
void expectOrder(const std::string& page, const std::vector<std::string>& texts) {
    std::size_t last = 0;
    for (const std::string& text : texts) {
        const std::size_t at = page.find(text, last);
        ASSERT_NE(std::string::npos, at) << text << " not after offset " << last;
        last = at + text.size();
    }
}

// Two businesses with assets, an amortized cost, sales of business assets and four capital
// gains, made with qvreturn as a user's return would be.
class ReportsTest : public ReturnTest {
protected:
    static void qv(const std::vector<std::string>& args) {
        const qvtest::ToolRun r = qvtest::runTool("qvreturn", args);
        ASSERT_EQ(0, r.status) << args[0] << " " << (args.size() > 2 ? args[2] : "") << ": "
                               << r.err;
    }

    static std::string buildReturn() {
        const std::string file = at("Reports.ta2");
        qv({"new", file});
        const std::vector<std::vector<std::string>> steps = {
            {"add", file, "USSchC"},
            {"set", file, "USSchC.BUSNAME,1", "Smith & Sons"},
            {"add", file, "USSchC"},
            {"set", file, "USSchC.BUSNAME,2", "Acme <Consulting>"},
            {"add", file, "USF4562", "USSchC,1"},
            {"add", file, "USF4562", "USSchC,2"},
            // Copy numbers in an order that neither names nor dates follow.
            {"add", file, "USWDEPR", "USF4562,1"},
            {"set", file, "USWDEPR.ASSETNAME,1", "Van"},
            {"set", file, "USWDEPR.DPIS,1", "06/01/2002"},
            {"set", file, "USWDEPR.BASIS,1", "1,234"},
            {"set", file, "USWDEPR.DEPR,1", "1,234.50"},
            {"add", file, "USWDEPR", "USF4562,2"},
            {"set", file, "USWDEPR.ASSETNAME,2", "laptop"},
            {"set", file, "USWDEPR.DPIS,2", "02/01/2002"},
            {"set", file, "USWDEPR.BASIS,2", "2,000"},
            {"set", file, "USWDEPR.DEPR,2", "400"},
            {"add", file, "USWDEPR", "USF4562,1"},
            {"set", file, "USWDEPR.ASSETNAME,3", "Drill"},
            {"set", file, "USWDEPR.DPIS,3", "01/10/2002"},
            {"set", file, "USWDEPR.BASIS,3", "500"},
            {"set", file, "USWDEPR.DEPR,3", "100"},
            {"set", file, "USWDEPR.NYDEPR,3", "80"},
            {"add", file, "USWAMORT", "USF4562,2"},
            {"set", file, "USWAMORT.ASSETNAME", "Franchise"},
            {"set", file, "USWAMORT.BASIS", "15,000"},
            {"set", file, "USWAMORT.AMORT", "1,000"},
            // The van is sold; a sign that was never depreciated too.
            {"add", file, "USDBUSASSDEPR", "USWDEPR,1"},
            {"set", file, "USDBUSASSDEPR.SOLD", "11/01/2002"},
            {"set", file, "USDBUSASSDEPR.SALES", "1,000"},
            {"add", file, "USDBUSASS"},
            {"set", file, "USDBUSASS.PROPERTY", "Old sign"},
            {"set", file, "USDBUSASS.BASIS", "20"},
            {"set", file, "USDBUSASS.SALES", "50"},
            // Gains: short, long, none at all, and a short one from a wash sale.
            {"add", file, "USDCAPGAIN"},
            {"set", file, "USDCAPGAIN.PROPERTY,1", "100 sh Birch"},
            {"set", file, "USDCAPGAIN.DESCRIPTION,1", "Birch"},
            {"set", file, "USDCAPGAIN.ACQUIRED,1", "01/05/2002"},
            {"set", file, "USDCAPGAIN.SOLD,1", "06/01/2002"},
            {"set", file, "USDCAPGAIN.SALES,1", "1,500"},
            {"set", file, "USDCAPGAIN.BASIS,1", "1,000"},
            {"add", file, "USDCAPGAIN"},
            {"set", file, "USDCAPGAIN.PROPERTY,2", "50 sh Alder"},
            {"set", file, "USDCAPGAIN.DESCRIPTION,2", "Alder"},
            {"set", file, "USDCAPGAIN.ACQUIRED,2", "01/05/1999"},
            {"set", file, "USDCAPGAIN.SOLD,2", "03/01/2002"},
            {"set", file, "USDCAPGAIN.SALES,2", "3,000"},
            {"set", file, "USDCAPGAIN.BASIS,2", "1,765.50"},
            {"add", file, "USDCAPGAIN"},
            {"set", file, "USDCAPGAIN.PROPERTY,3", "10 sh Cedar"},
            {"set", file, "USDCAPGAIN.DESCRIPTION,3", "Cedar"},
            {"set", file, "USDCAPGAIN.ACQUIRED,3", "02/01/2002"},
            {"set", file, "USDCAPGAIN.SOLD,3", "05/01/2002"},
            {"set", file, "USDCAPGAIN.SALES,3", "700"},
            {"set", file, "USDCAPGAIN.BASIS,3", "700"},
            {"add", file, "USDCAPGAIN"},
            {"set", file, "USDCAPGAIN.PROPERTY,4", "20 sh Aspen"},
            {"set", file, "USDCAPGAIN.DESCRIPTION,4", "aspen"},
            {"set", file, "USDCAPGAIN.ACQUIRED,4", "03/01/2002"},
            {"set", file, "USDCAPGAIN.SOLD,4", "12/02/2002"},
            {"set", file, "USDCAPGAIN.SALES,4", "2,500"},
            {"set", file, "USDCAPGAIN.BASIS,4", "2,000"},
            {"set", file, "USDCAPGAIN.WASHSALE,4", "1"},
        };
        for (const std::vector<std::string>& step : steps)
            qv(step);
        return file;
    }

    void SetUp() override {
        ReturnTest::SetUp();
        // Made once; every test has a fresh folder and gets its own copy of the bytes.
        static const std::string bytes = qvtest::readFile(buildReturn());
        const std::string file = at("Reports.ta2");
        qvtest::writeFile(file, bytes);
        ASSERT_TRUE(doc->OnOpenDocument(file));
    }

    std::string report(int type, qv::ReportSort sort) const {
        return GenerateReport(*federal(), type, sort);
    }

    void depreciationGroupsEachBusinessOnce() const {
        const std::string byDate = report(qv::ReportDepreciation2002, qv::SortByDate);
        // Two businesses, two groups, two subtotal rows, then the totals.
        EXPECT_EQ(2u, count(byDate, "<TR><TD COLSPAN=13 ALIGN=CENTER>")) << byDate;
        EXPECT_EQ(3u, count(byDate, "SUBTOTALS")) << byDate; // with the amortization section's one
        EXPECT_NE(std::string::npos, byDate.find("Smith &amp; Sons</A>"));
        EXPECT_NE(std::string::npos, byDate.find("Acme &lt;Consulting&gt;</A>"));
        EXPECT_EQ(std::string::npos, byDate.find("Smith & Sons"));
        // The van's basis without cents, its depreciation with them.
        EXPECT_NE(std::string::npos,
                  byDate.find("<TD>06/01/2002<TD>&nbsp;<TD>&nbsp;<TD>&nbsp;<TD>100.000000%"
                              "<TD ALIGN=RIGHT>1,234<TD ALIGN=RIGHT>0"))
            << byDate;
        EXPECT_NE(std::string::npos, byDate.find("<TD ALIGN=RIGHT>1,234.50</TR>"));
        // Subtotal of Smith & Sons: basis 1,734, depreciation 1,334.50.
        EXPECT_NE(std::string::npos,
                  byDate.find("SUBTOTALS &nbsp;</b></I><TD ALIGN=RIGHT>1,734<TD ALIGN=RIGHT>0<TD "
                              "ALIGN=RIGHT>0<TD ALIGN=RIGHT>0<TD ALIGN=RIGHT>0<TD ALIGN=RIGHT>0<TD "
                              "ALIGN=RIGHT>1,334.50</TR>"))
            << byDate;
        EXPECT_NE(std::string::npos, byDate.find("TOTALS &nbsp;</b></I><TD ALIGN=RIGHT>3,734"));

        const struct {
            qv::ReportSort sort;
            std::vector<std::string> order;
        } cases[] = {
            {qv::SortByDate, {"Smith", ">Drill<", ">Van<", "SUBTOTALS", "Acme", ">laptop<"}},
            {qv::SortByName, {"Smith", ">Drill<", ">Van<", "SUBTOTALS", "Acme", ">laptop<"}},
            {qv::SortByCopy, {"Smith", ">Van<", ">Drill<", "SUBTOTALS", "Acme", ">laptop<"}},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(int(c.sort));
            const std::string page = report(qv::ReportDepreciation2002, c.sort);
            expectOrder(page, c.order);
            EXPECT_EQ(2u, count(page, "<TR><TD COLSPAN=13 ALIGN=CENTER>"));
        }
        // Each name links back to its own worksheet copy.
        EXPECT_NE(std::string::npos, byDate.find("<A HREF=\"taxform:USWDEPR,3\">Drill</A>"));
        EXPECT_NE(std::string::npos, byDate.find("<A HREF=\"taxform:USSchC,2\">Acme"));
        // The amortization section follows with its own group.
        expectOrder(byDate, {"2002 Amortization Summary", "Acme", ">Franchise<", "<TD>Month<TD>SL",
                             "<TD ALIGN=RIGHT>15,000<TD ALIGN=RIGHT>0<TD ALIGN=RIGHT>1,000</TR>"});
    }

    void nextYearAndStateColumns() const {
        const std::string next = report(qv::ReportDepreciation2003, qv::SortByDate);
        EXPECT_NE(std::string::npos, next.find("<TITLE>2003 Depreciation Summary</TITLE>"));
        EXPECT_EQ(2u, count(next, "<TR><TD COLSPAN=7 ALIGN=CENTER>"));
        EXPECT_NE(std::string::npos, next.find("<TD ALIGN=RIGHT>500<TD ALIGN=RIGHT>80</TR>"))
            << next;
        EXPECT_NE(std::string::npos, next.find("<TD COLSPAN=5 ALIGN=RIGHT><I><b>TOTALS"));
        EXPECT_NE(std::string::npos, next.find("2003 Amortization Summary"));

        const std::string state = report(qv::ReportStateDepreciation, qv::SortByDate);
        EXPECT_NE(std::string::npos, state.find("(Applicable States: AR, CA,"));
        EXPECT_EQ(2u, count(state, "<TR><TD COLSPAN=11 ALIGN=CENTER>"));
        EXPECT_EQ(std::string::npos, state.find("Amortization"));
    }

    void disposalByBusinessThenTheOthers() const {
        const std::string page = report(qv::ReportDisposal, qv::SortByDate);
        expectOrder(page,
                    {"<TITLE>2002 Disposal Summary</TITLE>", "Smith &amp; Sons",
                     "<A HREF=\"taxform:USDBUSASSDEPR,1\">Van</A><TD>06/01/2002<TD>11/01/2002"
                     "<TD ALIGN=RIGHT>1,234<TD ALIGN=RIGHT>1,234.50<TD ALIGN=RIGHT>1,000"
                     "<TD ALIGN=RIGHT>1,000.50</TR>",
                     "SUBTOTALS", "Assets Not Entered in Depreciation Forms",
                     "<TR><TD ALIGN=LEFT><A HREF=\"taxform:USDBUSASS,1\">Old sign</A>", "SUBTOTALS",
                     "<TD COLSPAN=3 ALIGN=RIGHT><I><b>TOTALS &nbsp;</b></I>"
                     "<TD ALIGN=RIGHT>1,254<TD ALIGN=RIGHT>1,234.50"
                     "<TD ALIGN=RIGHT>1,050<TD ALIGN=RIGHT>1,030.50</TR>"});
    }

    void gainsSplitByTerm() const {
        const std::string shortTerm = report(qv::ReportShortTermGains, qv::SortByName);
        const std::string longTerm = report(qv::ReportLongTermGains, qv::SortByName);
        for (const std::string* page : {&shortTerm, &longTerm})
            EXPECT_EQ(std::string::npos, page->find("Cedar")) << *page;
        EXPECT_EQ(std::string::npos, shortTerm.find("Alder"));
        EXPECT_NE(std::string::npos, longTerm.find(">50 sh Alder</A>"));
        EXPECT_EQ(std::string::npos, longTerm.find("Birch"));
        EXPECT_NE(std::string::npos, longTerm.find("28%<BR>Gain/Loss"));
        EXPECT_EQ(std::string::npos, shortTerm.find("28%"));
        // By date sold the Birch sale (June) comes before the Aspen one (December).
        expectOrder(report(qv::ReportShortTermGains, qv::SortByDate), {"Birch", "Aspen"});

        // The whole short-term page, sorted by description without regard to case.
        EXPECT_EQ(qvtest::readFile(qvtest::fixture("reports/shortterm.html")), shortTerm);
    }
};

TEST(ReportCells, MoneyDropsWholeCentsAndTextIsEscaped) {
    EXPECT_EQ("1,234", ReportPage::Money(123400));
    EXPECT_EQ("1,234.50", ReportPage::Money(123450));
    EXPECT_EQ("-1,000", ReportPage::Money(-100000));
    EXPECT_EQ("0", ReportPage::Money(0));
    EXPECT_EQ("0.05", ReportPage::Money(5));
    EXPECT_EQ("Smith &amp; Sons &lt;LLC&gt;", ReportPage::Escape("Smith & Sons <LLC>"));
    EXPECT_EQ("&nbsp;", ReportPage::Escape(""));
}

// One test for the whole return: building it takes qvreturn a good while.
TEST_F(ReportsTest, EveryReportOfOneReturn) {
    {
        SCOPED_TRACE("depreciation");
        depreciationGroupsEachBusinessOnce();
    }
    {
        SCOPED_TRACE("2003 and state");
        nextYearAndStateColumns();
    }
    {
        SCOPED_TRACE("disposal");
        disposalByBusinessThenTheOthers();
    }
    {
        SCOPED_TRACE("gains");
        gainsSplitByTerm();
    }
}

using EmptyReturnReports = ReturnTest;

TEST_F(EmptyReturnReports, HeadingsAndZeroTotals) {
    ASSERT_TRUE(doc->OnNewDocument());
    const std::string page = GenerateReport(*federal(), qv::ReportDisposal, qv::SortByDate);
    EXPECT_NE(std::string::npos, page.find("<TH>Gain/Loss</TR>"));
    EXPECT_EQ(0u, count(page, "SUBTOTALS"));
    EXPECT_NE(std::string::npos, page.find("TOTALS &nbsp;</b></I><TD ALIGN=RIGHT>0<TD "
                                           "ALIGN=RIGHT>0<TD ALIGN=RIGHT>0<TD ALIGN=RIGHT>0</TR>"));
}

} // namespace
