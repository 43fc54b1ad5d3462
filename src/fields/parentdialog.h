#pragma once

#include <QDialog>

#include <string>

class QGroupBox;
class QLabel;
class QTreeWidget;
struct CFormManager;

namespace qv {

// "Open a form": why a form kind cannot be opened directly, with the kinds it is made from.
// In its "Form Recreated" mode: which kinds transfer information into a kind the module made
// again after a deletion. It only informs; OK closes it.
class CParentDialog final : public QDialog {
    Q_OBJECT
public:
    enum Mode { Parents, Recreated };
    enum : int { IdText = 1041, IdGroup = 1044, IdTree = 1002, IdOk = 1010, IdHelp = 57670 };

    // `fm` owns the form kind; `federal` is the federal module's manager (for the federal
    // parents of a state kind; may be null).
    CParentDialog(CFormManager* fm, CFormManager* federal, int form, const std::string& explanation,
                  Mode mode, QWidget* parent = nullptr);

    // Shows the dialog unless its list is empty; answers whether it was shown.
    bool run();
    QTreeWidget* tree() const { return m_tree; }
    QGroupBox* group() const { return m_group; }
    int kindCount() const { return m_kinds; }

private:
    void fillParents(CFormManager* fm, CFormManager* federal, int form);
    void fillTransfers(CFormManager* fm, int form);
    void addKind(CFormManager* fm, int form);

    QGroupBox* m_group;
    QTreeWidget* m_tree;
    int m_kinds = 0;
};

} // namespace qv
