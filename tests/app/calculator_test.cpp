#include "app/calculator/calcformulas.h"
#include "app/calculator/calcrecord.h"
#include "app/calculator/calcschedule.h"
#include "app/calculator/calculatordlg.h"
#include "app/calculator/pagedialog.h"
#include "fields/daynumber.h"
#include "fields/fieldedit.h"
#include "fields/messageballoon.h"
#include "html/window/htmlwindow.h"
#include "platform/dialogs.h"
#include "platform/messagebox.h"
#include "storage/memdatafile.h"
#include "testenv.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

using qv::CalcRecord;
using qv::CalcSchedule;

CalcRecord plan(std::int64_t balance, std::int64_t amount, double percent, int months,
                int frequency, std::int32_t date = 0) {
    CalcRecord r;
    r.balance = balance;
    r.amount = amount;
    r.rate = percent / 100.0;
    r.months = std::uint16_t(months);
    r.frequency = std::uint16_t(frequency);
    r.date = date;
    r.description = "Plan";
    return r;
}

// The schedules recomputed here the long way, in whole cents with their own rounding, so that
// the program's rows are checked against arithmetic it did not do.
std::int64_t cents(long double value) {
    return std::int64_t(value < 0 ? -std::floor(-value + 0.5L) : std::floor(value + 0.5L));
}

TEST(CalcFormulas, PaymentsAndFutureValues) {
    const struct {
        CalcRecord record;
        bool savings;
        std::int64_t expected;
    } cases[] = {
        {plan(0, 100000, 12, 12, CalcRecord::Monthly), false, 8885},
        // Less than a year, annually: one period at half the annual rate.
        {plan(0, 100000, 12, 6, CalcRecord::Annually), false, 106000},
        // Three whole years; the three months over a whole year are dropped.
        {plan(0, 100000, 10, 36, CalcRecord::Annually), false, 40211},
        {plan(0, 10000, 6, 12, CalcRecord::Monthly), true, 123972},
        {plan(50000, 0, 6, 12, CalcRecord::Annually), true, 53000},
        {plan(0, 100000, 0, 12, CalcRecord::Monthly), false, 0},
        {plan(0, 100000, 12, 12, CalcRecord::NoFrequency), false, 0},
        {plan(0, 0, 12, 12, CalcRecord::Monthly), false, 0},
        {plan(0, 99'999'999'999, 100, 360, CalcRecord::Monthly), true, 0}, // beyond the limit
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(c.expected, c.savings ? qv::FutureValue(c.record) : qv::LoanPayment(c.record));
    }
    EXPECT_EQ(2, qv::RoundCents(1.5));
    EXPECT_EQ(-2, qv::RoundCents(-1.5));
}

TEST(CalcSchedule, LoanRowsMatchAnIndependentAmortization) {
    const CalcRecord loan = plan(0, 100000, 12, 12, CalcRecord::Monthly);
    const CalcSchedule schedule(loan, false);
    ASSERT_EQ(12u, schedule.rows().size());
    std::int64_t balance = 100000, principal = 0;
    for (std::size_t i = 0; i < 12; ++i) {
        const CalcSchedule::Row& row = schedule.rows()[i];
        const std::int64_t interest = cents((long double)balance / 100.0L);
        const std::int64_t payment = i == 11 ? balance + interest : 8885;
        EXPECT_EQ(interest, row.interest) << i;
        EXPECT_EQ(payment, row.payment) << i;
        balance -= payment - interest;
        principal += row.principal;
        EXPECT_EQ(balance, row.balance) << i;
    }
    EXPECT_EQ(0, balance);
    EXPECT_EQ(100000, principal);
    // The rounding of the other payments ends up in the last one.
    EXPECT_NE(8885, schedule.rows().back().payment);
    EXPECT_NEAR(8885, schedule.rows().back().payment, 12);
}

TEST(CalcSchedule, SavingsRowsEndAtTheFutureValue) {
    const CalcRecord savings = plan(0, 10000, 6, 12, CalcRecord::Monthly);
    const CalcSchedule schedule(savings, true);
    ASSERT_EQ(13u, schedule.rows().size());
    // Deposits at the start of each month, interest credited a month later.
    long double exact = 0;
    for (int month = 0; month < 12; ++month)
        exact = (exact + 100.0L) * (1.0L + 0.005L);
    std::int64_t balance = 0;
    for (std::size_t i = 0; i < 12; ++i) {
        const CalcSchedule::Row& row = schedule.rows()[i];
        EXPECT_EQ(int(i) + 1, row.number);
        EXPECT_EQ(10000, row.payment);
        EXPECT_EQ(i == 0 ? 0 : cents(balance * 0.005L), row.interest) << i;
        balance += row.payment + row.interest;
        EXPECT_EQ(balance, row.balance);
    }
    const CalcSchedule::Row& last = schedule.rows().back();
    EXPECT_EQ(0, last.number);
    EXPECT_EQ(0, last.payment);
    EXPECT_EQ(cents(exact * 100.0L), last.balance);
    EXPECT_EQ(qv::FutureValue(savings), last.balance);

    const std::string page = schedule.Page();
    EXPECT_NE(std::string::npos,
              page.find("<TR ALIGN=RIGHT><TD ALIGN=LEFT>&nbsp;<TD>$0.00<TD>$6.16<TD>$6.16"
                        "<TD>$1,239.72</TR>"))
        << page;
    EXPECT_NE(std::string::npos, page.find("(6.0000%)"));
}

TEST(CalcSchedule, DatesKeepTheDayOfMonthAndYearsGetSubtotals) {
    const std::int32_t jan31 = qv::DayNumber(1, 31, 2002);
    const struct {
        std::int32_t first;
        int steps;
        int frequency;
        std::string expected;
    } cases[] = {
        {jan31, 1, CalcRecord::Monthly, "02/28/2002"},
        {jan31, 2, CalcRecord::Monthly, "03/31/2002"},
        {qv::DayNumber(1, 31, 2004), 1, CalcRecord::Monthly, "02/29/2004"},
        {qv::DayNumber(12, 15, 2002), 1, CalcRecord::Monthly, "01/15/2003"},
        {qv::DayNumber(2, 29, 2004), 1, CalcRecord::Annually, "02/28/2005"},
        {0, 3, CalcRecord::Monthly, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected,
                  qv::FormatDate(CalcSchedule::StepDate(c.first, c.steps, c.frequency)));

    // November 2002 to April 2003: a subtotal for 2002 after December, one for 2003 at the end.
    const CalcSchedule loan(plan(0, 60000, 12, 6, CalcRecord::Monthly, qv::DayNumber(11, 30, 2002)),
                            false);
    const std::string page = loan.Page();
    ASSERT_EQ(6u, loan.rows().size());
    EXPECT_EQ("02/28/2003", qv::FormatDate(loan.rows()[3].date));
    const std::size_t december = page.find("<TD ALIGN=CENTER>12/30/2002");
    const std::size_t y2002 = page.find("<I>2002 Subtotals &nbsp;</I>");
    const std::size_t january = page.find("<TD ALIGN=CENTER>01/30/2003");
    const std::size_t y2003 = page.find("<I>2003 Subtotals &nbsp;</I>");
    const std::size_t totals = page.find("<TR ALIGN=RIGHT><TD COLSPAN=2><I>Totals &nbsp;</I>");
    EXPECT_LT(december, y2002);
    EXPECT_LT(y2002, january);
    EXPECT_LT(january, y2003);
    EXPECT_LT(y2003, totals);
    EXPECT_NE(std::string::npos, totals);
}

TEST(CalcRecords, StoredBytesAndReplacementByDescription) {
    CalcRecord r = plan(12345, 100000, 6.5, 360, CalcRecord::Annually, qv::DayNumber(1, 31, 2002));
    r.description = std::string(80, 'x'); // longer than the record holds
    const std::array<char, CalcRecord::kSize> bytes = r.Encode();
    EXPECT_EQ(0x39, static_cast<unsigned char>(bytes[0])); // 12345 = 0x3039, little-endian
    EXPECT_EQ(0x30, static_cast<unsigned char>(bytes[1]));
    double rate = 0;
    std::memcpy(&rate, bytes.data() + 16, 8);
    EXPECT_DOUBLE_EQ(0.065, rate);
    EXPECT_EQ(360, static_cast<unsigned char>(bytes[24]) | static_cast<unsigned char>(bytes[25])
                                                               << 8);
    EXPECT_EQ(2, bytes[26]);
    EXPECT_EQ('\0', bytes[95]);
    const CalcRecord back = CalcRecord::Decode(bytes.data());
    EXPECT_EQ(std::string(63, 'x'), back.description);
    EXPECT_EQ(r.date, back.date);

    std::vector<CalcRecord> records;
    CalcRecord car = plan(0, 100000, 12, 12, CalcRecord::Monthly);
    car.description = "Car";
    CalcRecord boat = car;
    boat.description = "Boat";
    EXPECT_EQ(0u, qv::CalcRecords::Store(records, car));
    EXPECT_EQ(1u, qv::CalcRecords::Store(records, boat));
    car.amount = 250000;
    EXPECT_EQ(0u, qv::CalcRecords::Store(records, car));
    CMemDataFile file;
    ASSERT_TRUE(qv::CalcRecords::Write(file, false, records));
    EXPECT_EQ(2u * CalcRecord::kSize, file.GetLength("CALCDATA_LOAN"));
    EXPECT_EQ(records, qv::CalcRecords::Read(file, false));
    EXPECT_TRUE(qv::CalcRecords::Read(file, true).empty());
}

// The dialog as a user drives it: typing, choosing, saving twice, the schedule.
TEST(CalculatorDialog, LoanTypedSavedTwiceAndScheduled) {
    CMemDataFile file;
    int modified = 0;
    qv::CCalculatorDlg::Context context{&file, [&] { ++modified; }};
    qv::CCalculatorDlg dialog(false, context, nullptr);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    EXPECT_EQ("0.00", dialog.result()->text().toStdString());
    EXPECT_EQ(nullptr, dialog.balance());

    dialog.description()->setFocus();
    QTest::keyClicks(dialog.description(), "Car loan");
    dialog.amount()->setFocus();
    QTest::keyClicks(dialog.amount(), "1000");
    dialog.rate()->setFocus();
    EXPECT_EQ("1,000.00", dialog.amount()->Text()); // rewritten when left
    QTest::keyClicks(dialog.rate(), "12");
    dialog.length()->setCurrentIndex(3); // 1 Year
    dialog.frequency()->setCurrentIndex(0);
    dialog.date()->setFocus();
    EXPECT_EQ("12.0000", dialog.rate()->Text());
    QTest::keyClicks(dialog.date(), "01/31/2002");
    EXPECT_EQ("88.85", dialog.result()->text().toStdString());

    // A rate over 100 is refused with the balloon and keeps the focus.
    dialog.rate()->SetFieldText("150");
    EXPECT_FALSE(dialog.CheckField(dialog.rate()));
    EXPECT_EQ("Enter a value between 100.0 and 0.0", dialog.balloon()->Text());
    dialog.rate()->SetFieldText("12");

    ASSERT_TRUE(dialog.Save());
    dialog.amount()->SetFieldText("2,000.00");
    ASSERT_TRUE(dialog.Save());
    EXPECT_EQ(2, modified);
    ASSERT_EQ(1u, dialog.records().size());
    const std::vector<CalcRecord> saved = qv::CalcRecords::Read(file, false);
    ASSERT_EQ(1u, saved.size());
    EXPECT_EQ(200000, saved[0].amount);
    EXPECT_EQ(12, saved[0].months);
    EXPECT_EQ(qv::DayNumber(1, 31, 2002), saved[0].date);

    // Without a description nothing is saved.
    dialog.Clear();
    EXPECT_EQ(-1, dialog.length()->currentIndex());
    qvtest::expectBox("A description is required to save the information.", pf::IDOK);
    EXPECT_FALSE(dialog.Save());

    // Opened again, the saved loan is loaded; its schedule is shown in the document dialog.
    qv::CCalculatorDlg again(false, context, nullptr);
    EXPECT_EQ("Car loan", again.description()->currentText().toStdString());
    EXPECT_EQ("177.70", again.result()->text().toStdString());
    again.resize(again.size());
    again.show();
    QApplication::processEvents();
    EXPECT_TRUE(
        again.grab().save(QString::fromStdString(qvtest::artifactDir()) + "loan_calculator.png"));
    bool shown = false;
    pf::queueDialogCallback([&](QDialog& d) {
        auto& page = dynamic_cast<qv::PageDialog&>(d);
        shown = true;
        EXPECT_EQ("Payment Schedule for Car loan", page.windowTitle().toStdString());
        EXPECT_EQ("Payment Schedule for Car loan", page.page()->title());
        page.resize(760, 520);
        QApplication::processEvents();
        EXPECT_TRUE(
            page.grab().save(QString::fromStdString(qvtest::artifactDir()) + "loan_schedule.png"));
        // Print: the system print dialog, then the whole schedule as one document.
        const std::string pdf = qvtest::env().root + "schedule.pdf";
        setenv("QUORVA_PRINT_PDF", pdf.c_str(), 1);
        pf::queueDialogCallback([](QDialog& printDialog) { printDialog.accept(); });
        EXPECT_TRUE(page.print());
        unsetenv("QUORVA_PRINT_PDF");
        const std::string out = qvtest::env().root + "schedule.txt";
        ASSERT_EQ(0, std::system(("pdftotext -layout '" + pdf + "' '" + out + "'").c_str()));
        const std::string text = qvtest::readFile(out);
        EXPECT_NE(std::string::npos, text.find("Payment Schedule for Car loan")) << text;
        EXPECT_NE(std::string::npos, text.find("$177.70")) << text;
        EXPECT_NE(std::string::npos, text.find("Totals")) << text;
        d.reject();
    });
    again.DisplaySchedule();
    EXPECT_TRUE(shown);
}

TEST(CalculatorDialog, SavingsModeLabelsAndDateTypingErrors) {
    CMemDataFile file;
    qv::CCalculatorDlg dialog(true, {&file, {}}, nullptr);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    ASSERT_NE(nullptr, dialog.balance());
    EXPECT_EQ(30, dialog.length()->count());
    EXPECT_EQ("30 Years", dialog.length()->itemText(29).toStdString());
    dialog.amount()->SetFieldText("100");
    dialog.rate()->SetFieldText("6");
    dialog.length()->setCurrentIndex(0);
    dialog.frequency()->setCurrentIndex(0);
    EXPECT_EQ("1,239.72", dialog.result()->text().toStdString());

    dialog.date()->setFocus();
    QTest::keyClicks(dialog.date(), "13");
    QTest::keyClick(dialog.date(), Qt::Key_Slash);
    EXPECT_EQ("A month must be between 1 and 12", dialog.balloon()->Text());
    dialog.date()->SetFieldText("02/30/2002");
    EXPECT_FALSE(dialog.CheckField(dialog.date()));
    EXPECT_EQ("Enter a date as mm/dd/yyyy", dialog.balloon()->Text());
    EXPECT_EQ(0, dialog.ReadControls().date);
}

} // namespace
