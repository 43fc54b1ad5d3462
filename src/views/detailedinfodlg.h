#pragma once

#include "core/historylist.h"
#include "fields/fielddetails.h"

#include <QDialog>

#include <functional>
#include <string>

class CMemDataFile;
class QLabel;
class QPlainTextEdit;
class QPushButton;
struct CField;

namespace qv {

class CDetailedWnd;

// "Detailed Information": the line items and the comment of one field, read from and saved
// to the field's "DL_" and "DN_" entries of the open return. Ends with Accepted after a
// successful "&OK"; "&Cancel" and Esc end it without saving anything.
class CDetailedInfoDlg final : public QDialog {
    Q_OBJECT
public:
    // Control ids of the dialog.
    enum : int {
        IdClear = 3,
        IdPrint = 4,
        IdComment = 1019,
        IdGrid = 1020,
        IdTotal = 1022,
        IdHelp = 57670,
    };
    static constexpr const char* kModifiedQuestion =
        "Detailed Information has been modified.\nWould you like to save the changes?";

    CDetailedInfoDlg(CMemDataFile& file, CField& field, const FieldRef& ref,
                     QWidget* parent = nullptr);

    CDetailedWnd* grid() const { return m_grid; }
    QPlainTextEdit* comment() const { return m_comment; }
    QLabel* totalLabel() const { return m_total; }
    const FieldRef& fieldRef() const { return m_ref; }
    // Whether the saved (or loaded) items carry an amount.
    bool hasAmounts() const { return m_hasAmounts; }
    bool changed() const;

    // The buttons' actions. ok() answers whether the dialog closed.
    bool ok();
    void clear();
    void print();

    // The hooks the opener fills in.
    std::function<void()> markModified;
    // Prints the compacted items and the comment directly; Print is disabled without it.
    std::function<void(const FieldDetails&)> printDetails;
    std::function<void()> showHelp;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // The total fits the line's range; else the user is told and nothing is saved.
    bool totalFits() const;
    void buildLayout();
    void load();
    void save();
    void showTotal();
    void limitComment();
    FieldDetails edited() const;

    CMemDataFile& m_file;
    CField& m_field;
    FieldRef m_ref;
    CDetailedWnd* m_grid;
    QLabel* m_total;
    QPlainTextEdit* m_comment;
    QPushButton* m_print = nullptr;
    QPushButton* m_help = nullptr;
    std::string m_loadedNote;
    bool m_hasAmounts = false;
    bool m_warned = false;
};

} // namespace qv
