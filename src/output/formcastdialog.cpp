#include "output/formcastdialog.h"

#include "core/appcontext.h"
#include "core/appseams.h"
#include "core/appsettings.h"
#include "core/dialoglook.h"
#include "platform/appprinter.h"
#include "platform/dialogs.h"
#include "platform/filedialog.h"
#include "platform/messagebox.h"
#include "platform/text.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QShortcut>
#include <QSpinBox>
#include <QVBoxLayout>

namespace qv {
namespace {

QString captionOf(int templateId) {
    switch (templateId) {
    case CFormcastDialog::kPrintReturn:
        return QStringLiteral("Print Return");
    case CFormcastDialog::kPrintForm:
    case CFormcastDialog::kPrintFormNoDetails:
        return QStringLiteral("Print Form");
    case CFormcastDialog::kPrint:
        return QStringLiteral("Print");
    default:
        return QStringLiteral("Custom Print");
    }
}

const char* helpTopicOf(int templateId) {
    switch (templateId) {
    case CFormcastDialog::kPrintReturn:
        return "File Paper Return";
    case CFormcastDialog::kPrintForm:
    case CFormcastDialog::kPrintFormNoDetails:
        return "Print form";
    case CFormcastDialog::kCustomPrint:
    case CFormcastDialog::kCustomPrintSmall:
        return "Custom Print";
    default:
        return "printer problems";
    }
}

bool isCustom(int templateId) {
    return templateId == CFormcastDialog::kCustomPrint ||
           templateId == CFormcastDialog::kCustomPrintSmall;
}

QCheckBox* addCheck(QWidget* parent, QLayout* layout, const char* text, int id, bool checked) {
    auto* box = new QCheckBox(QString::fromLatin1(text), parent);
    pf::setCtrlId(box, id);
    box->setChecked(checked);
    layout->addWidget(box);
    return box;
}

int typedNumber(const QLineEdit* edit) {
    bool ok = false;
    const int value = edit ? edit->text().trimmed().toInt(&ok) : 0;
    return ok ? value : -1;
}

} // namespace

CFormcastDialog::CFormcastDialog(int templateId, bool offerPreview, QWidget* parent)
    : QDialog(parent), m_template(templateId) {
    setWindowTitle(captionOf(templateId));
    m_layout = new QVBoxLayout(this);
    buildPrinterGroup();
    if (isCustom(templateId))
        buildCustomLists();
    buildOptions(offerPreview);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QDialogButtonBox::Ok);
    QPushButton* cancel = buttons->addButton(QDialogButtonBox::Cancel);
    QPushButton* help = buttons->addButton(QStringLiteral("&Help"), QDialogButtonBox::HelpRole);
    pf::setCtrlId(ok, IdOk);
    pf::setCtrlId(cancel, IdCancel);
    pf::setCtrlId(help, IdHelp);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &CFormcastDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &CFormcastDialog::reject);
    connect(help, &QPushButton::clicked, this, [this] { showHelp(); });
    // F1 asks for the same help as the button, wherever the focus is in the dialog.
    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(f1, &QShortcut::activated, this, [this] { showHelp(); });
    m_layout->addWidget(buttons);
    applyDialogLook(*this);
}

void CFormcastDialog::buildPrinterGroup() {
    auto* group = new QGroupBox(QStringLiteral("Printer"), this);
    auto* form = new QFormLayout(group);
    m_printer = new QComboBox(group);
    pf::setCtrlId(m_printer, IdPrinter);
    for (const QString& name : QPrinterInfo::availablePrinterNames())
        m_printer->addItem(name);
    m_printer->addItem(QString::fromLatin1(kPdfChoice));
    auto* properties = new QPushButton(QStringLiteral("&Properties"), group);
    pf::setCtrlId(properties, IdProperties);
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(m_printer, 1);
    nameRow->addWidget(properties);
    // A row of several widgets gets no buddy from the form layout: without one the label
    // would show its "&" instead of underlining the key.
    const auto label = [group](const char* text, QWidget* buddy) {
        auto* l = new QLabel(QString::fromLatin1(text), group);
        l->setBuddy(buddy);
        return l;
    };
    form->addRow(label("&Name:", m_printer), nameRow);

    m_pdfFile = new QLineEdit(group);
    pf::setCtrlId(m_pdfFile, IdPdfFile);
    auto* browseButton = new QPushButton(QStringLiteral("&Browse..."), group);
    pf::setCtrlId(browseButton, IdBrowse);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(m_pdfFile, 1);
    fileRow->addWidget(browseButton);
    form->addRow(label("&File name:", m_pdfFile), fileRow);
    m_layout->addWidget(group);

    QPrinter& printer = pf::appPrinter();
    const bool pdf = printer.outputFormat() == QPrinter::PdfFormat;
    m_pdfFile->setText(pdf && !printer.outputFileName().isEmpty() ? printer.outputFileName()
                                                                  : pf::defaultPdfFile());
    const int index = pdf ? m_printer->count() - 1 : m_printer->findText(printer.printerName());
    m_printer->setCurrentIndex(index >= 0 ? index : m_printer->count() - 1);
    showPdfFile();
    connect(m_printer, &QComboBox::currentIndexChanged, this, [this] { showPdfFile(); });
    connect(browseButton, &QPushButton::clicked, this, [this] { browse(); });
    connect(properties, &QPushButton::clicked, this, [this] {
        applyPrinter();
        QPageSetupDialog setup(&pf::appPrinter(), this);
        pf::execDialog(setup);
    });
}

void CFormcastDialog::showPdfFile() {
    const bool pdf = m_printer->currentText() == QString::fromLatin1(kPdfChoice);
    m_pdfFile->setEnabled(pdf);
    if (QWidget* button = pf::dlgItem(this, IdBrowse))
        button->setEnabled(pdf);
}

void CFormcastDialog::browse() {
    pf::FileDialogSpec spec;
    spec.open = false;
    spec.title = "Print to PDF file";
    spec.filter = "PDF Files (*.pdf)|*.pdf|All Files (*.*)|*.*||";
    spec.defaultExt = "pdf";
    const QFileInfo current(m_pdfFile->text());
    spec.initialDir = pf::fromQt(current.absolutePath());
    spec.initialName = pf::fromQt(current.fileName());
    spec.overwritePrompt = true;
    const std::string chosen = pf::fileDialog(spec);
    if (!chosen.empty())
        m_pdfFile->setText(pf::toQt(chosen));
}

QLineEdit* CFormcastDialog::addCopiesField(const char* label, int editId, int spinId) {
    auto* row = new QHBoxLayout;
    auto* edit = new QLineEdit(this);
    pf::setCtrlId(edit, editId);
    edit->setValidator(new QIntValidator(0, 9999, edit));
    edit->setMaximumWidth(60);
    auto* spin = new QSpinBox(this);
    pf::setCtrlId(spin, spinId);
    spin->setRange(0, 16);
    spin->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    spin->setMaximumWidth(24);
    // Only its arrows serve (the number shows in the edit beside it): its own text, which the
    // narrow box would cut, is not drawn.
    QPalette arrowsOnly = spin->palette();
    arrowsOnly.setColor(QPalette::Text, Qt::transparent);
    arrowsOnly.setColor(QPalette::HighlightedText, Qt::transparent);
    arrowsOnly.setColor(QPalette::Highlight, Qt::transparent);
    spin->setPalette(arrowsOnly);
    // The spin steps within 0 to 16; the edit takes any number typed.
    connect(spin, &QSpinBox::valueChanged, edit,
            [edit](int value) { edit->setText(QString::number(value)); });
    connect(edit, &QLineEdit::textEdited, spin, [spin](const QString& text) {
        const QSignalBlocker block(spin);
        spin->setValue(std::clamp(text.toInt(), 0, 16));
    });
    auto* caption = new QLabel(QString::fromLatin1(label), this);
    caption->setBuddy(edit);
    row->addWidget(caption);
    row->addWidget(edit);
    row->addWidget(spin);
    row->addStretch();
    m_layout->addLayout(row);
    return edit;
}

void CFormcastDialog::buildOptions(bool offerPreview) {
    auto* boxes = new QVBoxLayout;
    if (m_template != kPrint) {
        QCheckBox* preview =
            addCheck(this, boxes, "Pre&view", IdPreview, settings::getInt("Print", "Preview") != 0);
        preview->setVisible(offerPreview);
    }
    m_layout->addLayout(boxes);
    if (m_template == kPrintReturn) {
        m_copies = addCopiesField("&Federal Return Copies:", IdCopies, IdCopiesSpin);
        m_state = addCopiesField("&State Return Copies:", IdStateCopies, IdStateSpin);
    }
    auto* more = new QVBoxLayout;
    const bool details = settings::getInt("Print", "Details") != 0;
    if (m_template == kPrintReturn || m_template == kPrintForm)
        addCheck(this, more, "Print Supporting &Details", IdDetails, details);
    else if (isCustom(m_template))
        addCheck(this, more, "Print &Supporting Details", IdDetails, details);
    if (m_template != kPrint)
        addCheck(this, more, "Print Date and &Time", IdDateTime,
                 settings::getInt("Print", "DateTime") != 0);
    m_layout->addLayout(more);
    if (m_template != kPrintReturn && m_template != kPrint)
        m_copies = addCopiesField("N&umber of Copies:", IdCopies, IdCopiesSpin);
}

void CFormcastDialog::buildCustomLists() {
    const bool small = m_template == kCustomPrintSmall;
    const auto group = [&](const char* title, int listId, int allId, int clearId) {
        auto* box = new QGroupBox(QString::fromLatin1(title), this);
        auto* column = new QVBoxLayout(box);
        auto* list = new QListWidget(box);
        pf::setCtrlId(list, listId);
        list->setMinimumHeight(small ? 120 : 200);
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        column->addWidget(list);
        auto* row = new QHBoxLayout;
        auto* all = new QPushButton(QStringLiteral("Select All"), box);
        auto* none = new QPushButton(QStringLiteral("Clear All"), box);
        pf::setCtrlId(all, allId);
        pf::setCtrlId(none, clearId);
        const auto checkAll = [list](Qt::CheckState state) {
            for (int i = 0; i < list->count(); ++i)
                list->item(i)->setCheckState(state);
        };
        connect(all, &QPushButton::clicked, list, [checkAll] { checkAll(Qt::Checked); });
        connect(none, &QPushButton::clicked, list, [checkAll] { checkAll(Qt::Unchecked); });
        row->addWidget(all);
        row->addWidget(none);
        row->addStretch();
        column->addLayout(row);
        return std::pair{box, list};
    };
    auto [formsBox, forms] =
        group("Select Forms and Schedules", IdFormsList, IdSelectAllForms, IdClearAllForms);
    auto [docsBox, docs] = group("Select Documents and Worksheets", IdDocumentsList,
                                 IdSelectAllDocuments, IdClearAllDocuments);
    m_forms = forms;
    m_documents = docs;
    auto* lists = small ? static_cast<QBoxLayout*>(new QVBoxLayout)
                        : static_cast<QBoxLayout*>(new QHBoxLayout);
    lists->addWidget(formsBox);
    lists->addWidget(docsBox);
    m_layout->addLayout(lists);
}

void CFormcastDialog::setTitle(const std::string& title) {
    if (!title.empty())
        setWindowTitle(pf::toQt(title));
}

int CFormcastDialog::copies() const {
    return typedNumber(m_copies);
}

void CFormcastDialog::setCopies(int copies) {
    if (m_copies)
        m_copies->setText(QString::number(copies));
    if (auto* spin = pf::dlgItemAs<QSpinBox>(const_cast<CFormcastDialog*>(this), IdCopiesSpin)) {
        const QSignalBlocker block(spin);
        spin->setValue(std::clamp(copies, 0, 16));
    }
}

int CFormcastDialog::stateCopies() const {
    return typedNumber(m_state);
}

void CFormcastDialog::setStateCopies(int copies) {
    if (m_state)
        m_state->setText(QString::number(copies));
    if (auto* spin = pf::dlgItemAs<QSpinBox>(this, IdStateSpin)) {
        const QSignalBlocker block(spin);
        spin->setValue(std::clamp(copies, 0, 16));
    }
}

void CFormcastDialog::setStateEnabled(bool on) {
    if (m_state)
        m_state->setEnabled(on);
    if (QWidget* spin = pf::dlgItem(this, IdStateSpin))
        spin->setEnabled(on);
}

bool CFormcastDialog::stateEnabled() const {
    return m_state && m_state->isEnabled();
}

bool CFormcastDialog::previewShown() const {
    auto* box = pf::dlgItemAs<QCheckBox>(const_cast<CFormcastDialog*>(this), IdPreview);
    return box && !box->isHidden();
}

bool CFormcastDialog::preview() const {
    auto* box = pf::dlgItemAs<QCheckBox>(const_cast<CFormcastDialog*>(this), IdPreview);
    return previewShown() && box->isChecked();
}

bool CFormcastDialog::hasDetails() const {
    return pf::dlgItem(const_cast<CFormcastDialog*>(this), IdDetails) != nullptr;
}

bool CFormcastDialog::details() const {
    auto* box = pf::dlgItemAs<QCheckBox>(const_cast<CFormcastDialog*>(this), IdDetails);
    return box && box->isChecked();
}

bool CFormcastDialog::dateTime() const {
    auto* box = pf::dlgItemAs<QCheckBox>(const_cast<CFormcastDialog*>(this), IdDateTime);
    return box ? box->isChecked() : settings::getInt("Print", "DateTime") != 0;
}

void CFormcastDialog::showHelp() {
    const std::string topic = helpTopicOf(m_template);
    AppContext* app = AppContext::instance();
    if (!topic.empty() && app && app->seams().showHelp)
        app->seams().showHelp(topic);
}

// The choice becomes the application's printer; a PDF file needs a name.
bool CFormcastDialog::applyPrinter() {
    QPrinter& printer = pf::appPrinter();
    if (m_printer->currentText() == QString::fromLatin1(kPdfChoice)) {
        const QString file = m_pdfFile->text().trimmed();
        if (file.isEmpty())
            return false;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
    } else {
        printer.setOutputFormat(QPrinter::NativeFormat);
        printer.setOutputFileName(QString());
        printer.setPrinterName(m_printer->currentText());
    }
    return true;
}

void CFormcastDialog::accept() {
    if (!applyPrinter()) {
        pf::messageBox("Please enter the name of the PDF file to print to.",
                       pf::MB_OK | pf::MB_ICONEXCLAMATION);
        m_pdfFile->setFocus();
        return;
    }
    if (previewShown())
        settings::writeInt("Print", "Preview", preview() ? 1 : 0);
    if (hasDetails())
        settings::writeInt("Print", "Details", details() ? 1 : 0);
    if (pf::dlgItem(this, IdDateTime))
        settings::writeInt("Print", "DateTime", dateTime() ? 1 : 0);
    QDialog::accept();
}

} // namespace qv
