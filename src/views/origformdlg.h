#pragma once

#include "fields/copydeletion.h"
#include "views/formsview.h"

#include <QDialog>

#include <optional>
#include <vector>

class CModuleList;
class QTreeWidget;
class QTreeWidgetItem;

namespace qv {

// "Open a Supporting Form": the form kinds that support a field, each with its qualifying
// copies and a "New Copy" line while there is room. "&Open Form" ends the dialog with the
// chosen line; "&Delete Form" deletes the chosen copy.
class COrigFormDlg final : public QDialog {
    Q_OBJECT
public:
    enum : int { IdTree = 1023, IdOpen = 1, IdDelete = 1011, IdClose = 2, IdHelp = 57670 };

    // One form kind of a field's supporting-form list.
    struct Entry {
        int module = 0;
        int form = 0;
        bool childrenOnly = false; // only the children of the field's copy qualify
        bool allowNew = true;
    };
    // The kinds whose entries feed the field's form (left out: those marked as never listed);
    // a kind the field's form may own lists only the children of the field's copy.
    static std::vector<Entry> SupportingEntries(CModuleList& modules, const FieldRef& field);

    COrigFormDlg(CModuleList& modules, const FieldRef& field, const CopyDeletion::Context& context,
                 QWidget* parent = nullptr);

    // The chosen line: taken at once when the list has exactly one, else asked.
    std::optional<SupportingPick> choose();
    QTreeWidget* tree() const { return m_tree; }
    int lineCount() const { return m_lines; }
    // The buttons' actions.
    bool openSelected();
    bool deleteSelected();

private:
    void fill();
    void addEntry(const Entry& entry, CFormCopy* fieldCopy);
    static std::optional<SupportingPick> pickOf(const QTreeWidgetItem* item);

    CModuleList& m_modules;
    FieldRef m_field;
    CopyDeletion::Context m_context;
    QTreeWidget* m_tree;
    int m_lines = 0;
    std::optional<SupportingPick> m_pick;
};

} // namespace qv
