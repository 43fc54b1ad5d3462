#pragma once

#include "app/calculator/calcrecord.h"
#include "platform/messages.h"

#include <QDialog>

#include <functional>
#include <string>
#include <vector>

class CFieldEdit;
class CMemDataFile;
class CMessageBalloon;
class QComboBox;
class QLabel;
class QLineEdit;

namespace qv {

// "Loan Calculator" and "Savings Calculator": the payment of a loan or the future value of a
// savings plan, computed as the user types, the schedule in the HTML document dialog, and
// named calculations kept in the open return.
class CCalculatorDlg final : public QDialog, public pf::MsgTarget {
    Q_OBJECT
public:
    enum : int {
        IdDescription = 1001,
        IdBalance = 1002,
        IdAmount = 1003,
        IdRate = 1004,
        IdLength = 1005,
        IdFrequency = 1006,
        IdDate = 1007,
        IdResult = 1008,
        IdSchedule = 169,
        IdSave = 170,
        IdClear = 171,
        IdClose = 2,
    };

    // Where the saved calculations live and how the return is marked modified.
    struct Context {
        CMemDataFile* returnFile = nullptr;
        std::function<void()> markModified;
    };

    // Builds the controls, clears them and lists the saved calculations of the mode; the
    // first one, if any, is loaded.
    CCalculatorDlg(bool savings, Context context, QWidget* parent = nullptr);
    ~CCalculatorDlg() override;

    // The lengths offered, in months, and their labels.
    static std::vector<int> LengthMonths(bool savings);
    static std::vector<std::string> LengthLabels(bool savings);

    bool savings() const { return m_savings; }
    CalcRecord ReadControls() const;
    void LoadRecord(const CalcRecord& record);
    const std::vector<CalcRecord>& records() const { return m_records; }
    // The payment or future value of what the controls hold, in cents.
    std::int64_t Result() const;

    bool Save();
    void Clear();
    void DisplaySchedule();
    // The check of a field being left; false (with the balloon) when it is refused.
    bool CheckField(CFieldEdit* edit);

    QComboBox* description() const { return m_description; }
    CFieldEdit* balance() const { return m_balance; }
    CFieldEdit* amount() const { return m_amount; }
    CFieldEdit* rate() const { return m_rate; }
    QComboBox* length() const { return m_length; }
    QComboBox* frequency() const { return m_frequency; }
    CFieldEdit* date() const { return m_date; }
    QLineEdit* result() const { return m_result; }
    CMessageBalloon* balloon() const { return m_balloon; }

    pf::LRESULT onMessage(unsigned msg, pf::WPARAM wparam, pf::LPARAM lparam) override;

    // Shows a schedule (title, page); the HTML document dialog when not set.
    std::function<void(const std::string& title, const std::string& html)> showSchedule;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void buildButtons(int top);
    CFieldEdit* makeEdit(int id, short type, const char* mask, int limit);
    void listRecords(int select);
    void recompute();
    void refuse(CFieldEdit* edit, const std::string& message);
    CFieldEdit* focusedEdit() const;

    bool m_savings;
    Context m_context;
    std::vector<CalcRecord> m_records;
    QComboBox* m_description = nullptr;
    CFieldEdit* m_balance = nullptr;
    CFieldEdit* m_amount = nullptr;
    CFieldEdit* m_rate = nullptr;
    QComboBox* m_length = nullptr;
    QComboBox* m_frequency = nullptr;
    CFieldEdit* m_date = nullptr;
    QLineEdit* m_result = nullptr;
    CMessageBalloon* m_balloon = nullptr;
    bool m_checking = false;
};

} // namespace qv
