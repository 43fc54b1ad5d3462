#pragma once

#include <QDialog>

#include <string>

class QComboBox;
class QLineEdit;
class QListWidget;
class QSpinBox;
class QVBoxLayout;

namespace qv {

// The print dialog of every print request, built in code for its template: the printer
// group (the system's printers and "Print to PDF file" with a visible, editable file name),
// then the template's own controls. Controls carry the template's numeric ids. OK makes the
// choice the application's printer.
class CFormcastDialog final : public QDialog {
public:
    enum Template : int {
        kPrintReturn = 588,
        kPrintForm = 596,
        kPrintFormNoDetails = 597,
        kPrint = 584,
        kCustomPrint = 1544,
        kCustomPrintSmall = 1546,
    };
    enum Control : int {
        IdOk = 1,
        IdCancel = 2,
        IdHelp = 9,
        IdProperties = 1025,
        IdSelectAllForms = 1026,
        IdSelectAllDocuments = 1027,
        IdClearAllForms = 1028,
        IdClearAllDocuments = 1029,
        IdDetails = 1052,
        IdPreview = 1053,
        IdCopiesSpin = 1088,
        IdStateSpin = 1103,
        IdCopies = 1104,
        IdStateCopies = 1105,
        IdFormsList = 1134,
        IdDocumentsList = 1135,
        IdPrinter = 1139,
        IdPdfFile = 1152,
        IdBrowse = 1153,
        IdDateTime = 1180,
    };
    static constexpr const char* kPdfChoice = "Print to PDF file";

    CFormcastDialog(int templateId, bool offerPreview, QWidget* parent = nullptr);

    int templateId() const { return m_template; }
    void setTitle(const std::string& title); // a non-empty title replaces the caption

    // The number typed (the spin only steps within 0 to 16); -1 when the field is empty.
    int copies() const;
    void setCopies(int copies);
    int stateCopies() const;
    void setStateCopies(int copies);
    void setStateEnabled(bool on);
    bool stateEnabled() const;
    bool preview() const;
    bool previewShown() const;
    bool details() const;
    bool hasDetails() const;
    bool dateTime() const;
    QListWidget* formsList() const { return m_forms; }
    QListWidget* documentsList() const { return m_documents; }
    QComboBox* printerCombo() const { return m_printer; }
    QLineEdit* pdfFileEdit() const { return m_pdfFile; }

    void accept() override;

private:
    void buildPrinterGroup();
    void buildOptions(bool offerPreview);
    void buildCustomLists();
    QLineEdit* addCopiesField(const char* label, int editId, int spinId);
    void showPdfFile();
    void browse();
    void showHelp();
    bool applyPrinter();

    int m_template;
    QComboBox* m_printer = nullptr;
    QLineEdit* m_pdfFile = nullptr;
    QLineEdit* m_copies = nullptr;
    QLineEdit* m_state = nullptr;
    QListWidget* m_forms = nullptr;
    QListWidget* m_documents = nullptr;
    QVBoxLayout* m_layout = nullptr;
};

} // namespace qv
