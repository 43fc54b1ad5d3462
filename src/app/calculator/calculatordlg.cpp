#include "app/calculator/calculatordlg.h"

#include "app/calculator/calcformulas.h"
#include "app/calculator/calcschedule.h"
#include "app/calculator/pagedialog.h"
#include "core/money.h"
#include "fields/daynumber.h"
#include "fields/fieldedit.h"
#include "fields/fieldformat.h"
#include "fields/messageballoon.h"
#include "html/controls/dibbutton.h"
#include "output/skinbutton.h"
#include "platform/dialogs.h"
#include "platform/messagebox.h"
#include "platform/misc.h"

#include <quorva/field.h>

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

namespace qv {
namespace {

constexpr int kWidth = 400;
constexpr int kLabelLeft = 12;
constexpr int kLabelWidth = 228;
constexpr int kControlLeft = 244;
constexpr int kControlWidth = 144;
constexpr int kRowHeight = 30;
constexpr int kTop = 14;

std::string trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The decimal number typed into the rate edit; nothing when it is not one.
std::optional<double> decimalOf(const std::string& text) {
    std::string digits;
    for (char c : text) {
        if (c != ',')
            digits += c;
    }
    if (digits.empty())
        return std::nullopt;
    char* end = nullptr;
    const double value = std::strtod(digits.c_str(), &end);
    if (end == digits.c_str() || *end != '\0')
        return std::nullopt;
    return value;
}

// The calculator's own wording of the date entry errors.
std::string dateErrorText(int kind) {
    switch (kind) {
    case EE_BAD_MONTH:
        return "A month must be between 1 and 12";
    case EE_BAD_DAY:
        return "A day must be between 1 and 31";
    default:
        return "Enter a date as mm/dd/yyyy";
    }
}

// Which of the date texts a refused date gets.
int dateErrorKind(const std::string& text) {
    int month = 0, day = 0;
    if (std::sscanf(text.c_str(), "%d/%d", &month, &day) >= 1 && (month < 1 || month > 12))
        return EE_BAD_MONTH;
    if (std::sscanf(text.c_str(), "%d/%d", &month, &day) == 2 && (day < 1 || day > 31))
        return EE_BAD_DAY;
    return EE_BAD_DATE;
}

} // namespace

CCalculatorDlg::CCalculatorDlg(bool savings, Context context, QWidget* parent)
    : QDialog(parent), m_savings(savings), m_context(std::move(context)) {
    setWindowTitle(savings ? QStringLiteral("Savings Calculator")
                           : QStringLiteral("Loan Calculator"));
    buildControls();
    m_balloon = new CMessageBalloon(this);
    m_balloon->SetShowWithoutFocus(true);
    m_balloon->SetBordered(true);
    Clear();
    if (m_context.returnFile)
        m_records = CalcRecords::Read(*m_context.returnFile, m_savings);
    listRecords(m_records.empty() ? -1 : 0);
    if (!m_records.empty())
        LoadRecord(m_records.front());
}

CCalculatorDlg::~CCalculatorDlg() {
    for (CFieldEdit* edit : {m_balance, m_amount, m_rate, m_date}) {
        if (edit)
            edit->removeEventFilter(this);
    }
}

std::vector<int> CCalculatorDlg::LengthMonths(bool savings) {
    std::vector<int> months;
    if (savings) {
        for (int years = 1; years <= 30; ++years)
            months.push_back(12 * years);
        return months;
    }
    months = {3, 6, 9};
    for (int years = 1; years <= 10; ++years)
        months.push_back(12 * years);
    for (int years : {15, 20, 25, 30})
        months.push_back(12 * years);
    return months;
}

std::vector<std::string> CCalculatorDlg::LengthLabels(bool savings) {
    std::vector<std::string> labels;
    for (int months : LengthMonths(savings)) {
        if (months < 12)
            labels.push_back(std::to_string(months) + " Months");
        else
            labels.push_back(std::to_string(months / 12) + (months == 12 ? " Year" : " Years"));
    }
    return labels;
}

CFieldEdit* CCalculatorDlg::makeEdit(int id, short type, const char* mask, int limit) {
    auto* edit = new CFieldEdit(this);
    edit->SetOwner(this);
    edit->SetFieldType(type);
    edit->SetMask(mask);
    edit->SetTextLimit(limit);
    if (type == FT_MONEY || type == FT_DECIMAL)
        edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    edit->installEventFilter(this);
    pf::setCtrlId(edit, id);
    connect(edit, &QLineEdit::textChanged, this, [this] { recompute(); });
    return edit;
}

void CCalculatorDlg::buildControls() {
    struct Row {
        const char* savingsLabel;
        const char* loanLabel;
        QWidget* control;
    };
    m_description = new QComboBox(this);
    m_description->setEditable(true);
    m_description->setInsertPolicy(QComboBox::NoInsert);
    m_description->lineEdit()->setMaxLength(int(CalcRecord::kDescriptionSize) - 1);
    pf::setCtrlId(m_description, IdDescription);
    connect(m_description, &QComboBox::activated, this, [this](int index) {
        if (index >= 0 && std::size_t(index) < m_records.size())
            LoadRecord(m_records[std::size_t(index)]);
    });
    if (m_savings)
        m_balance = makeEdit(IdBalance, FT_MONEY, "###########", 14);
    m_amount = makeEdit(IdAmount, FT_MONEY, "###########", 14);
    m_rate = makeEdit(IdRate, FT_DECIMAL, "#######", 8);
    m_length = new QComboBox(this);
    for (const std::string& label : LengthLabels(m_savings))
        m_length->addItem(QString::fromStdString(label));
    pf::setCtrlId(m_length, IdLength);
    m_frequency = new QComboBox(this);
    m_frequency->addItems({QStringLiteral("Monthly"), QStringLiteral("Annually")});
    pf::setCtrlId(m_frequency, IdFrequency);
    for (QComboBox* box : {m_length, m_frequency})
        connect(box, &QComboBox::currentIndexChanged, this, [this] { recompute(); });
    m_date = makeEdit(IdDate, FT_DATE, "##/##/####", 10);
    m_result = new QLineEdit(this);
    m_result->setReadOnly(true);
    m_result->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_result->setFocusPolicy(Qt::NoFocus);
    m_result->setStyleSheet(QStringLiteral("QLineEdit { background: rgb(239,239,214); }"));
    pf::setCtrlId(m_result, IdResult);

    const Row rows[] = {
        {"Enter the description:", "Enter the loan description:", m_description},
        {"Enter the beginning balance:", nullptr, m_balance},
        {"Enter the deposit amount:", "Enter the amount of the loan:", m_amount},
        {"Enter the annual interest rate:", "Enter the annual interest rate:", m_rate},
        {"Select the length of the savings period:", "Select the length of the loan:", m_length},
        {"Select the frequency of deposit:", "Select the frequency of payment:", m_frequency},
        {"Enter the date of the first deposit:", "Enter the date of the first payment:", m_date},
        {"The amount of the future value:", "The amount of each payment:", m_result},
    };
    int y = kTop;
    for (const Row& row : rows) {
        if (!row.control)
            continue;
        auto* label =
            new QLabel(QString::fromLatin1(m_savings ? row.savingsLabel : row.loanLabel), this);
        label->setGeometry(kLabelLeft, y, kLabelWidth, 24);
        label->setBuddy(row.control);
        row.control->setGeometry(kControlLeft, y, kControlWidth, 24);
        y += kRowHeight;
    }
    buildButtons(y + 8);
}

void CCalculatorDlg::buildButtons(int top) {
    const std::pair<const char*, int> buttons[] = {
        {"Display Schedule", IdSchedule}, {"Save", IdSave}, {"Clear", IdClear}, {"Close", IdClose}};
    const int widths[] = {124, 78, 78, 78};
    constexpr int kGap = 8;
    int x = (kWidth - (124 + 3 * 78 + 3 * kGap)) / 2;
    int height = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        CDIBButton* button = MakeSkinButton(this, buttons[i].first, buttons[i].second, widths[i]);
        button->move(x, top);
        x += widths[i] + kGap;
        height = button->height();
        const int id = buttons[i].second;
        connect(button, &CDIBButton::clicked, this, [this, id] {
            if (id == IdSchedule)
                DisplaySchedule();
            else if (id == IdSave)
                Save();
            else if (id == IdClear)
                Clear();
            else
                reject();
        });
    }
    setFixedSize(kWidth, top + height + 14);
}

void CCalculatorDlg::listRecords(int select) {
    m_description->clear();
    for (const CalcRecord& record : m_records)
        m_description->addItem(QString::fromStdString(record.description));
    m_description->setCurrentIndex(select);
    if (select < 0)
        m_description->setEditText(QString());
}

CalcRecord CCalculatorDlg::ReadControls() const {
    CalcRecord r;
    r.description = m_description->currentText().toStdString();
    if (m_balance)
        r.balance = ParseMoney(trimmed(m_balance->Text()));
    r.amount = ParseMoney(trimmed(m_amount->Text()));
    r.rate = decimalOf(trimmed(m_rate->Text())).value_or(0.0) / 100.0;
    const std::vector<int> months = LengthMonths(m_savings);
    const int length = m_length->currentIndex();
    r.months = length >= 0 && std::size_t(length) < months.size()
                   ? std::uint16_t(months[std::size_t(length)])
                   : 0;
    const int frequency = m_frequency->currentIndex();
    r.frequency = frequency == 0   ? CalcRecord::Monthly
                  : frequency == 1 ? CalcRecord::Annually
                                   : CalcRecord::NoFrequency;
    const std::optional<std::int32_t> day = ParseDate(trimmed(m_date->Text()));
    r.date = day && *day > 0 ? *day : 0;
    return r;
}

void CCalculatorDlg::LoadRecord(const CalcRecord& record) {
    m_balloon->Hide();
    m_description->setEditText(QString::fromStdString(record.description));
    if (m_balance)
        m_balance->SetFieldText(record.balance ? FormatMoney(0, record.balance) : std::string());
    m_amount->SetFieldText(record.amount ? FormatMoney(0, record.amount) : std::string());
    char rate[32] = "";
    if (record.rate != 0)
        std::snprintf(rate, sizeof rate, "%.4f", record.rate * 100.0);
    m_rate->SetFieldText(rate);
    const std::vector<int> months = LengthMonths(m_savings);
    int length = -1;
    for (std::size_t i = 0; i < months.size(); ++i) {
        if (months[i] == record.months)
            length = int(i);
    }
    m_length->setCurrentIndex(length);
    m_frequency->setCurrentIndex(record.frequency == CalcRecord::Monthly    ? 0
                                 : record.frequency == CalcRecord::Annually ? 1
                                                                            : -1);
    m_date->SetFieldText(record.date > 0 ? FormatDate(record.date) : std::string());
    recompute();
}

std::int64_t CCalculatorDlg::Result() const {
    const CalcRecord record = ReadControls();
    return m_savings ? FutureValue(record) : LoanPayment(record);
}

void CCalculatorDlg::recompute() {
    if (m_result)
        m_result->setText(QString::fromStdString(FormatMoney(0, Result())));
}

bool CCalculatorDlg::Save() {
    const CalcRecord record = ReadControls();
    if (record.description.empty()) {
        pf::messageBox("A description is required to save the information.",
                       pf::MB_OK | pf::MB_ICONEXCLAMATION);
        m_description->setFocus(Qt::OtherFocusReason);
        return false;
    }
    const std::size_t index = CalcRecords::Store(m_records, record);
    if (m_context.returnFile && !CalcRecords::Write(*m_context.returnFile, m_savings, m_records)) {
        pf::messageBox("The calculation could not be saved in the return.",
                       pf::MB_OK | pf::MB_ICONEXCLAMATION);
        return false;
    }
    if (m_context.markModified)
        m_context.markModified();
    listRecords(int(index));
    return true;
}

void CCalculatorDlg::Clear() {
    m_balloon->Hide();
    m_description->setCurrentIndex(-1);
    m_description->setEditText(QString());
    for (CFieldEdit* edit : {m_balance, m_amount, m_rate, m_date}) {
        if (edit)
            edit->SetFieldText(std::string());
    }
    m_length->setCurrentIndex(-1);
    m_frequency->setCurrentIndex(-1);
    m_result->setText(QStringLiteral("0.00"));
}

void CCalculatorDlg::DisplaySchedule() {
    const CalcSchedule schedule(ReadControls(), m_savings);
    if (showSchedule) {
        showSchedule(schedule.Title(), schedule.Page());
        return;
    }
    PageDialog dialog(m_savings ? PageDialog::DepositSchedule : PageDialog::PaymentSchedule, {},
                      nullptr, this);
    dialog.ShowGeneratedPage(schedule.Title(), schedule.Page());
    pf::execDialog(dialog);
}

void CCalculatorDlg::refuse(CFieldEdit* edit, const std::string& message) {
    pf::beep();
    m_balloon->ShowText(edit, message);
    edit->setFocus(Qt::OtherFocusReason);
    edit->selectAll();
}

bool CCalculatorDlg::CheckField(CFieldEdit* edit) {
    if (!edit)
        return true;
    const std::string text = trimmed(edit->Text());
    if (text.empty())
        return true;
    if (edit == m_balance || edit == m_amount) {
        edit->SetFieldText(FormatMoney(0, ParseMoney(text)));
    } else if (edit == m_rate) {
        const std::optional<double> rate = decimalOf(text);
        if (!rate || *rate < 0 || *rate > 100) {
            refuse(edit, "Enter a value between 100.0 and 0.0");
            return false;
        }
        char shown[32] = "0";
        if (*rate != 0)
            std::snprintf(shown, sizeof shown, "%.4f", *rate);
        edit->SetFieldText(shown);
    } else if (edit == m_date) {
        const std::optional<std::int32_t> day = ParseDate(text);
        if (!day || *day <= 0) {
            refuse(edit, dateErrorText(EE_BAD_DATE));
            return false;
        }
        edit->SetFieldText(FormatDate(*day));
    }
    m_balloon->Hide();
    return true;
}

CFieldEdit* CCalculatorDlg::focusedEdit() const {
    QWidget* focus = QApplication::focusWidget();
    for (CFieldEdit* edit : {m_balance, m_amount, m_rate, m_date}) {
        if (edit && edit == focus)
            return edit;
    }
    return nullptr;
}

bool CCalculatorDlg::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut && !m_checking) {
        auto* edit = dynamic_cast<CFieldEdit*>(watched);
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Leaving the window (another program, a menu) is not leaving the field.
        if (edit && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
            isVisible()) {
            m_checking = true;
            if (!CheckField(edit))
                QTimer::singleShot(0, edit, [edit] { edit->setFocus(Qt::OtherFocusReason); });
            m_checking = false;
        }
    }
    return QDialog::eventFilter(watched, event);
}

pf::LRESULT CCalculatorDlg::onMessage(unsigned msg, pf::WPARAM wparam, pf::LPARAM) {
    switch (msg) {
    case pf::UM_COMMIT_FIELD:
        return CheckField(focusedEdit()) ? 1 : 0;
    case pf::UM_MOVE_FIELD: {
        CFieldEdit* edit = focusedEdit();
        if (!CheckField(edit))
            return 0;
        if (wparam == CFieldEdit::kMoveNext || wparam == CFieldEdit::kMovePrevious)
            focusNextPrevChild(wparam == CFieldEdit::kMoveNext);
        return 1;
    }
    case pf::UM_ENTRY_ERROR: {
        CFieldEdit* edit = focusedEdit();
        if (!edit)
            return 1;
        if (edit == m_date)
            refuse(edit, dateErrorText(int(wparam) == EE_GENERAL ? dateErrorKind(edit->Text())
                                                                 : int(wparam)));
        else
            pf::beep();
        return 1;
    }
    case pf::UM_CANCEL_ENTRY:
        m_balloon->Hide();
        return 1;
    default:
        return 0;
    }
}

} // namespace qv
