#include "tallyfeed/ofxreader.h"
#include "tallyfeed/ofxrequest.h"
#include "tallyfeed/saletext.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// Reads an answer given as text, one line per '\n'.
tf::OfxReader read(const std::string& answer) {
    tf::OfxReader reader;
    std::istringstream in(answer);
    std::string line;
    while (!reader.done() && std::getline(in, line))
        reader.readLine(line);
    reader.finish();
    return reader;
}

std::string answerOf(const std::string& sales) {
    return "<?xml version=\"1.0\"?>\n<OFX>\n<TAX1099MSGSRSV1><TAX1099RS><TAX1099B_V100>\n" + sales +
           "\n</TAX1099B_V100></TAX1099RS></TAX1099MSGSRSV1>\n</OFX>\n";
}

TEST(OfxReader, SaleFieldsAsTheServiceGivesThem) {
    tf::OfxReader r = read(answerOf("<PROCDET_V100>\n"
                                    "<DTAQD>20010315</DTAQD><DTSALE>20020610120000.000[-5:EST]"
                                    "</DTSALE>\n"
                                    "<SECNAME>AT&amp;T CORP</SECNAME>\n<NUMSHRS>7</NUMSHRS>\n"
                                    "<COSTBASIS>1234.56</COSTBASIS><SALESPR>-0.5</SALESPR>\n"
                                    "<FEDTAXWH>12</FEDTAXWH><LONGSHORT> Long </LONGSHORT>\n"
                                    "<washsale>Y</washsale>\n</PROCDET_V100>"));
    ASSERT_EQ("", r.fault());
    ASSERT_EQ(1u, r.sales().size());
    const tf::Sale& s = r.sales()[0];
    EXPECT_EQ(2001, s.acquiredYear);
    EXPECT_EQ(3, s.acquiredMonth);
    EXPECT_EQ(15, s.acquiredDay);
    EXPECT_EQ(10, s.soldDay) << "the day follows the month, whatever time of day comes after";
    EXPECT_EQ("7SH AT&T CORP", s.description);
    EXPECT_EQ(123456, s.basis);
    EXPECT_EQ(-50, s.salesPrice);
    EXPECT_EQ(1200, s.withheld);
    EXPECT_EQ("Long", s.longShort);
    EXPECT_TRUE(s.washSale);
    EXPECT_FALSE(s.acquiredVarious);
}

TEST(OfxReader, DescriptionsAreSharesAndNameCutToFourteen) {
    const struct {
        const char* tags;
        const char* description;
    } cases[] = {
        {"<NUMSHRS>100</NUMSHRS><SECNAME>ALPHA BETA CORP</SECNAME>", "100SH ALPHA BE"},
        {"<SECNAME>ALPHA BETA CORP</SECNAME><NUMSHRS>100</NUMSHRS>", "100SH ALPHA BE"},
        {"<SECNAME>ALPHA BETA CORP (ABC)</SECNAME><NUMSHRS>100</NUMSHRS>", "100SH ABC"},
        {"<NUMSHRS>1234567890123</NUMSHRS><SECNAME>X</SECNAME>", "1234567890123S"},
        {"<NUMSHRS>123456789012</NUMSHRS><SECNAME>X</SECNAME>", "123456789012SH"},
        {"<SECNAME>ALPHA</SECNAME>", ""},
    };
    for (const auto& c : cases) {
        tf::OfxReader r =
            read(answerOf(std::string("<PROCDET_V100>") + c.tags + "</PROCDET_V100>"));
        ASSERT_EQ(1u, r.sales().size()) << c.tags;
        EXPECT_EQ(c.description, r.sales()[0].description) << c.tags;
    }
}

TEST(OfxReader, VariousAndANewSaleBeforeTheClosingTag) {
    tf::OfxReader r = read(answerOf("<PROCDET_V100><DTVAR>Y</DTVAR><NUMSHRS>1</NUMSHRS>\n"
                                    "<PROCDET_V100><DTVAR>N</DTVAR><NUMSHRS>2</NUMSHRS>\n"
                                    "<WASHSALE>N</WASHSALE></PROCDET_V100>\n"
                                    "<NUMSHRS>9</NUMSHRS>"));
    ASSERT_EQ("", r.fault());
    ASSERT_EQ(2u, r.sales().size());
    EXPECT_TRUE(r.sales()[0].acquiredVarious);
    EXPECT_EQ("1SH", r.sales()[0].description);
    EXPECT_FALSE(r.sales()[1].acquiredVarious);
    EXPECT_FALSE(r.sales()[1].washSale);
    EXPECT_EQ("2SH", r.sales()[1].description) << "tags outside a sale count for nothing";
}

TEST(OfxReader, ServiceErrorCollectsTheMessage) {
    tf::OfxReader r = read("<OFX><SONRS><STATUS><CODE>15500</CODE>\n<SEVERITY>ERROR\n"
                           "<MESSAGE>Invalid\nlogin &amp; password</MESSAGE>\n<PROCDET_V100>\n");
    EXPECT_TRUE(r.serviceError());
    EXPECT_EQ("Invalid\r\nlogin & password", r.message());
    EXPECT_EQ(4, r.lineCount()) << "reading stops once the message is whole";
    EXPECT_TRUE(r.sales().empty());

    tf::OfxReader cut = read("15500\n<MESSAGE>never closed\n");
    EXPECT_TRUE(cut.serviceError());
    EXPECT_EQ("", cut.message());

    // The tags are found however many lines come before them or between them, in any case.
    std::string many = "<CODE>15500</CODE>\n";
    for (int i = 0; i < 2000; ++i)
        many += "<SEVERITY>ERROR\n";
    many += "x<message>Try\n";
    for (int i = 0; i < 2000; ++i)
        many += "again\n";
    tf::OfxReader late = read(many + "later</Message>\n<MESSAGE>second</MESSAGE>\n");
    EXPECT_EQ(4003, late.lineCount());
    EXPECT_EQ(0u, late.message().rfind("Try\r\nagain\r\n"));
    EXPECT_EQ(std::string::npos, late.message().find("second"));
}

TEST(OfxReader, AmountsOf15500AreNoServiceError) {
    tf::OfxReader r = read(answerOf("<PROCDET_V100><COSTBASIS>15500</COSTBASIS>"
                                    "<SALESPR>15500.00</SALESPR><NUMSHRS>15500</NUMSHRS>"
                                    "</PROCDET_V100>"));
    EXPECT_FALSE(r.serviceError());
    ASSERT_EQ(1u, r.sales().size());
    EXPECT_EQ(1550000, r.sales()[0].basis);
}

TEST(OfxReader, MalformedAnswersAreRefusedWhole) {
    const struct {
        const char* answer;
        const char* fault;
    } cases[] = {
        {"<OFX>\n<PROCDET_V100><COSTBASIS>12</COSTBASIS</PROCDET_V100>\n</OFX>",
         "Line 2: the tag \"</COSTBASIS\" is not closed."},
        {"<OFX>\n<PROCDET_V100><COSTBASIS>1,200.00</COSTBASIS></PROCDET_V100></OFX>",
         "Line 2: <COSTBASIS> holds \"1,200.00\", which is no amount."},
        {"<OFX><PROCDET_V100><SALESPR>.</SALESPR></PROCDET_V100></OFX>",
         "Line 1: <SALESPR> holds \".\", which is no amount."},
        {"<OFX><PROCDET_V100><FEDTAXWH>1000000000000.00</FEDTAXWH></PROCDET_V100></OFX>",
         "Line 1: <FEDTAXWH> holds \"1000000000000.00\", which is no amount."},
        {"<OFX><PROCDET_V100><DTSALE>20020230</DTSALE></PROCDET_V100></OFX>",
         "Line 1: <DTSALE> holds \"20020230\", which is no date."},
        {"<OFX><PROCDET_V100><DTAQD>2002-01-05</DTAQD></PROCDET_V100></OFX>",
         "Line 1: <DTAQD> holds \"2002-01-05\", which is no date."},
        {"<OFX>\n<PROCDET_V100><NUMSHRS>5</NUMSHRS>\n", "Line 2: The answer ended inside a sale."},
        {"<OFX>\n<PROCDET_V100></PROCDET_V100>\n",
         "Line 2: The answer ended before its closing </OFX> tag."},
        {"", "The answer is empty."},
    };
    for (const auto& c : cases) {
        tf::OfxReader r = read(c.answer);
        EXPECT_EQ(c.fault, r.fault()) << c.answer;
    }
}

TEST(SaleText, AmountsDatesAndRounding) {
    const struct {
        const char* text;
        std::int64_t cents;
        std::int64_t dollars;
        const char* shown;
    } amounts[] = {
        {"100.00", 10000, 10000, "100.00"},
        {"100.49", 10049, 10000, "100.49"},
        {"100.50", 10050, 10100, "100.50"},
        {"-100.50", -10050, -10100, "-100.50"},
        {"-100.49", -10049, -10000, "-100.49"},
        {"1234567.891", 123456789, 123456800, "1,234,567.89"},
        {"100", 10000, 10000, "100.00"},
        {"0.005", 1, 0, "0.01"},
        {"+12.3", 1230, 1200, "12.30"},
        {"-999999999999.99", -99999999999999, -100000000000000, "-999,999,999,999.99"},
    };
    for (const auto& a : amounts) {
        std::int64_t cents = 0;
        ASSERT_TRUE(tf::parseCents(a.text, cents)) << a.text;
        EXPECT_EQ(a.cents, cents) << a.text;
        EXPECT_EQ(a.dollars, tf::wholeDollars(cents)) << a.text;
        EXPECT_EQ(a.shown, tf::moneyText(cents)) << a.text;
    }
    EXPECT_EQ("03/05/02", tf::dateText(2002, 3, 5));
    EXPECT_EQ("02/29/00", tf::dateText(2000, 2, 29));
    EXPECT_EQ("", tf::dateText(0, 0, 0));
    EXPECT_EQ(0, tf::dayNumber(2001, 2, 29));
    EXPECT_EQ(0, tf::dayNumber(1, 1, 1));
    EXPECT_EQ(730850, tf::dayNumber(2002, 1, 1));
    EXPECT_EQ(tf::dayNumber(2002, 1, 1) + 59, tf::dayNumber(2002, 3, 1));
}

TEST(OfxRequest, LoginTextsAreEscapedAndPlaceholdersTakenOnce) {
    const std::string body = tf::buildOfxRequest("a$USERPASS$<b>", "p&q");
    EXPECT_NE(std::string::npos, body.find("\r\n                                    "
                                           "<USERID>a$USERPASS$&lt;b&gt;</USERID>\r\n"));
    EXPECT_NE(std::string::npos, body.find("<USERPASS>p&amp;q</USERPASS>\r\n"));
    EXPECT_NE(std::string::npos, body.find("<TAXYEAR>2002</TAXYEAR>"));
    EXPECT_EQ(0u, body.rfind("<?xml", 0));
    EXPECT_EQ("</OFX>\r\n", body.substr(body.size() - 8));
}

} // namespace
