#pragma once

#include <QDialog>

#include <functional>
#include <string>

class CMemDataFile;
class QTreeWidget;
struct CFormCopy;

namespace qv {

// "Deleting Form(s)": the copy about to be deleted and, below it, the related copies that go
// with it (three levels). "&Delete Forms" asks once more, deletes and ends with Accepted.
class CDeleteDlg final : public QDialog {
    Q_OBJECT
public:
    enum : int { IdTree = 1002, IdDelete = 1011, IdHelp = 57670 };
    static constexpr const char* kNote =
        "NOTE: Deleting this form will also delete all of its related forms.";
    static constexpr const char* kConfirm = "Are you sure you want to delete the forms listed?";

    CDeleteDlg(CFormCopy* copy, const std::string& explanation, QWidget* parent = nullptr);

    QTreeWidget* tree() const { return m_tree; }
    // The button's action; true when the copy was deleted.
    bool deleteForms();

    CMemDataFile* returnFile = nullptr;
    std::function<void()> markModified;

private:
    void fill();

    CFormCopy* m_copy;
    QTreeWidget* m_tree;
};

} // namespace qv
