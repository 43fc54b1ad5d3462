#include "output/printselection.h"

#include "core/appsettings.h"
#include "modules/modulelist.h"
#include "modules/taxmodule.h"
#include "output/formcastdialog.h"
#include "output/formcastlibrary.h"
#include "output/formcastview.h"
#include "output/printpages.h"
#include "output/unavailableformsdlg.h"
#include "platform/appprinter.h"
#include "platform/dc.h"
#include "platform/dialogs.h"
#include "platform/messagebox.h"
#include "platform/misc.h"
#include "platform/profile.h"
#include "platform/text.h"

#include <quorva/detailsstore.h>
#include <quorva/field.h>
#include <quorva/formcaster.h>
#include <quorva/formcopy.h>
#include <quorva/formmanager.h>
#include <quorva/printitem.h>
#include <quorva/printmanager.h>

#include <QGuiApplication>
#include <QListWidget>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QScreen>

#include <algorithm>

namespace qv {
namespace {

constexpr const char* kNoForms = "There are no forms to print.";
constexpr const char* kNotPortrait =
    "The printer is not using portrait orientation.\n\nIt is recommended to switch to portrait "
    "orientation to print correctly.\nTo change this setting click the Properties button in the "
    "Print Return window.\n\nDo you want to change the printer settings now?";
constexpr const char* kNotLetter =
    "The printer is not using letter size paper.\n\nIt is recommended to switch to 8\xBD x 11 "
    "inch letter size paper to print correctly.\nTo change this setting click the Properties "
    "button in the Print Return window.\n\nDo you want to change the printer settings now?";
constexpr const char* kNoDriver =
    "Unable to load the printer driver.\n\nDo you want to use Windows "
    "Help to troubleshoot the printer?";
constexpr int kCopyLimit = 16;

// A stored copy count: 1000 (never written) reads as 1.
int storedCopies(const char* entry) {
    const int value = settings::getInt("Print", entry);
    return value == 1000 ? 1 : value;
}

int limited(int typed) {
    return typed > kCopyLimit - 1 ? kCopyLimit : std::max(typed, 0);
}

std::string customSection(const char* kind, const std::string& ssn) {
    return std::string("Print\\") + kind + "\\" + ssn;
}

// The remembered custom selection of one return: (form index, copy number) pairs.
std::vector<std::pair<int, int>> rememberedSelection(const char* kind, const char* prefix,
                                                     const std::string& ssn) {
    std::vector<std::pair<int, int>> out;
    pf::Profile& profile = pf::Profile::app();
    const std::string section = customSection(kind, ssn);
    for (int i = 0;; ++i) {
        const int form = profile.getInt(section, prefix + std::to_string(i), -1);
        if (form == -1)
            break;
        out.emplace_back(
            form, profile.getInt(section, prefix + std::string("_CPY") + std::to_string(i), 0));
    }
    return out;
}

void rememberSelection(const char* kind, const char* prefix, const std::string& ssn,
                       const std::vector<CFormCopy*>& copies) {
    pf::Profile& profile = pf::Profile::app();
    const std::string section = customSection(kind, ssn);
    profile.deleteSection(section);
    for (std::size_t i = 0; i < copies.size(); ++i) {
        profile.writeInt(section, prefix + std::to_string(i), copies[i]->GetFormIndex());
        profile.writeInt(section, prefix + std::string("_CPY") + std::to_string(i),
                         copies[i]->GetCopyNumber());
    }
}

// Keeps the checked entries of a custom list.
std::vector<CFormCopy*> checkedCopies(QListWidget* list, const std::vector<CFormCopy*>& copies) {
    std::vector<CFormCopy*> out;
    for (int i = 0; list && i < list->count() && std::size_t(i) < copies.size(); ++i) {
        if (list->item(i)->checkState() == Qt::Checked)
            out.push_back(copies[std::size_t(i)]);
    }
    return out;
}

void fillList(QListWidget* list, const std::vector<CFormCopy*>& copies,
              const std::vector<std::string>& texts,
              const std::vector<std::pair<int, int>>& remembered) {
    int widest = 0;
    for (std::size_t i = 0; i < copies.size(); ++i) {
        auto* item = new QListWidgetItem(pf::toQt(texts[i]), list);
        const std::pair<int, int> key{copies[i]->GetFormIndex(), copies[i]->GetCopyNumber()};
        const bool checked =
            std::find(remembered.begin(), remembered.end(), key) != remembered.end();
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
        widest = std::max(widest, list->fontMetrics().horizontalAdvance(item->text()));
    }
    list->setMinimumWidth(std::min(widest + 20, 420));
}

} // namespace

PrintSelection::PrintSelection(CModuleList& modules, CDetailsStore& store, QWidget* frame)
    : m_modules(modules), m_store(store), m_frame(frame) {}

bool PrintSelection::ask(CFormcastDialog& dialog) {
    m_job.preview = m_job.details = false;
    m_job.federalCopies = m_job.stateCopies = 0;
    if (pf::execDialog(dialog) != QDialog::Accepted)
        return false;
    m_job.preview = dialog.preview();
    m_job.details = dialog.hasDetails() && dialog.details();
    return true;
}

void PrintSelection::readCopies(const CFormcastDialog& dialog, bool limit) {
    const int typed = std::max(dialog.copies(), 0);
    m_job.federalCopies = limit ? limited(typed) : typed;
}

std::string PrintSelection::UnavailableForms(CTaxModule* module) const {
    std::string list;
    for (int n = 1; n <= m_modules.GetActiveCount(); ++n) {
        CTaxModule* m = m_modules.GetActive(n);
        if (module && m != module)
            continue;
        if (m->GetFieldFlag("StopPrint"))
            list += m->GetFieldText("NoFormText");
    }
    return list;
}

bool PrintSelection::askUnavailableForms(CTaxModule* module) {
    const std::string list = UnavailableForms(module);
    if (list.empty())
        return true;
    UnavailableFormsDlg dialog(list, m_frame);
    const int answer = pf::execDialog(dialog);
    // Updating is the way to the missing forms: the check starts and the print waits for it.
    if (answer == UnavailableFormsDlg::kCheckForUpdates && checkForUpdates)
        checkForUpdates();
    return answer == UnavailableFormsDlg::kPrint;
}

// Answers true when the user wants to change the printer settings (the dialog comes again).
bool PrintSelection::askPaperQuestions() {
    const QPageLayout layout = pf::appPrinter().pageLayout();
    if (layout.orientation() != QPageLayout::Portrait &&
        pf::messageBox(kNotPortrait, pf::MB_YESNO | pf::MB_ICONEXCLAMATION) == pf::IDYES)
        return true;
    if (layout.pageSize().id() != QPageSize::Letter)
        return pf::messageBox(kNotLetter, pf::MB_YESNO | pf::MB_ICONEXCLAMATION) == pf::IDYES;
    return false;
}

bool PrintSelection::askPrintReturn(bool offerPreview) {
    for (;;) {
        CFormcastDialog dialog(CFormcastDialog::kPrintReturn, offerPreview, m_frame);
        CTaxModule* only = m_job.module;
        dialog.setCopies(only ? (only->IsFederal() ? 1 : 0) : storedCopies("Federal"));
        dialog.setStateEnabled(m_modules.GetActiveCount() > 1);
        dialog.setStateCopies(only ? (only->IsFederal() ? 0 : 1) : storedCopies("State"));
        if (!ask(dialog))
            return false;
        readCopies(dialog, true);
        settings::writeInt("Print", "Federal", m_job.federalCopies);
        if (dialog.stateEnabled()) {
            m_job.stateCopies = std::max(dialog.stateCopies(), 0);
            settings::writeInt("Print", "State", m_job.stateCopies);
        }
        if (!askPaperQuestions())
            return true;
    }
}

void PrintSelection::AddReturnItems(CModuleList& modules, CDetailsStore& store, CTaxModule* only,
                                    int federalCopies, int stateCopies, bool details) {
    store.ResetPrintItems();
    CTaxModule* federal = modules.federal();
    CPrintManager* fpm = federal ? federal->printManager() : nullptr;
    for (int i = 0; fpm && i < federalCopies; ++i) {
        fpm->AddReturn();
        if (details)
            fpm->AddReturnDetails();
    }
    const bool onlyState = only && !only->IsFederal();
    for (int i = 0; i < stateCopies; ++i) {
        for (int n = 1; n <= modules.GetActiveCount(); ++n) {
            CTaxModule* m = modules.GetActive(n);
            CPrintManager* pm = m->printManager();
            if (!pm || m->IsFederal() || !m->formManager()->IsDependentModule() ||
                (onlyState && m != only))
                continue;
            pm->AddReturn();
            if (details)
                pm->AddReturnDetails();
        }
    }
}

int PrintSelection::RunPrintView(CModuleList& modules, CDetailsStore& store, bool preview,
                                 QWidget* frame) {
    auto library = std::make_unique<FormcastLibrary>();
    if (!library->load(&store)) {
        pf::messageBox(FormcastLibrary::kLoadFailed, pf::MB_OK | pf::MB_ICONSTOP);
        store.ResetPrintItems();
        return -1;
    }
    CFormcastView view(modules, store, std::move(library), frame);
    return view.run(preview);
}

void PrintSelection::PrintReturn(CTaxModule* module, bool offerPreview) {
    if (!askUnavailableForms(module))
        return;
    m_job.module = module;
    if (!askPrintReturn(offerPreview)) {
        m_job.module = nullptr;
        return;
    }
    {
        pf::WaitCursor wait;
        AddReturnItems(m_modules, m_store, m_job.module, m_job.federalCopies, m_job.stateCopies,
                       m_job.details);
    }
    m_job.module = nullptr;
    run();
}

void PrintSelection::run() {
    if (runView)
        runView(m_job.preview);
    else
        RunPrintView(m_modules, m_store, m_job.preview, m_frame);
}

// After the copies were added to one module's print manager.
void PrintSelection::printFromManager(CTaxModule& module) {
    CPrintManager* pm = module.printManager();
    if (!pm || pm->GetItemCount() == 0) {
        pf::messageBox(kNoForms, pf::MB_OK | pf::MB_ICONINFORMATION);
        return;
    }
    run();
}

void PrintSelection::PrintForm(CFormCopy* copy, bool offerPreview) {
    CTaxModule* module = copy ? m_modules.FindByFormManager(copy->GetFormManager()) : nullptr;
    if (!module || !module->printManager())
        return;
    if (!module->CanPrintForm(copy->GetFormIndex())) {
        PrintLayoutForm(copy, offerPreview);
        return;
    }
    CFormcastDialog dialog(CFormcastDialog::kPrintForm, offerPreview, m_frame);
    const std::string title = module->GetFormTitle(copy->GetFormIndex());
    if (!title.empty())
        dialog.setTitle("Print " + title);
    dialog.setCopies(1);
    if (!ask(dialog))
        return;
    readCopies(dialog, true);
    m_store.ResetPrintItems();
    CPrintManager* pm = module->printManager();
    for (int i = 0; i < m_job.federalCopies; ++i)
        pm->AddCopy(copy);
    if (m_job.details)
        pm->AddCopyDetails(copy);
    printFromManager(*module);
}

void PrintSelection::PrintLayoutForm(CFormCopy* copy, bool offerPreview) {
    CTaxModule* module = copy ? m_modules.FindByFormManager(copy->GetFormManager()) : nullptr;
    if (!module || !module->printManager())
        return;
    CFormcastDialog dialog(CFormcastDialog::kPrintFormNoDetails, offerPreview, m_frame);
    dialog.setCopies(1);
    if (!ask(dialog))
        return;
    readCopies(dialog, true);
    m_store.ResetPrintItems();
    for (int i = 0; i < m_job.federalCopies; ++i)
        module->printManager()->AddLayoutCopy(copy);
    printFromManager(*module);
}

void PrintSelection::PrintNamedSet(CTaxModule* module, const std::string& name,
                                   const std::string& title, bool offerPreview) {
    if (!module || !module->printManager())
        return;
    CFormcastDialog dialog(CFormcastDialog::kPrintForm, offerPreview, m_frame);
    dialog.setTitle(title);
    dialog.setCopies(1);
    if (!ask(dialog))
        return;
    readCopies(dialog, true);
    m_store.ResetPrintItems();
    for (int i = 0; i < m_job.federalCopies; ++i)
        module->printManager()->AddNamedSet(name.c_str());
    printFromManager(*module);
}

void PrintSelection::PrintSignatureAuthorization(bool offerPreview) {
    CTaxModule* federal = m_modules.federal();
    if (!federal || !federal->printManager())
        return;
    CFormcastDialog dialog(CFormcastDialog::kPrintFormNoDetails, offerPreview, m_frame);
    dialog.setCopies(1);
    if (!ask(dialog))
        return;
    readCopies(dialog, true);
    m_store.ResetPrintItems();
    for (int i = 0; i < m_job.federalCopies; ++i) {
        federal->printManager()->AddNamedSet("PrintSigAuth");
        federal->printManager()->AddDocument("Tax Guide/prepsigconsent.htm");
    }
    printFromManager(*federal);
}

// Printed at once, page by page on the application's printer: no print view, no preview.
void PrintSelection::PrintFieldDetails(CField* field, const void* block, int size,
                                       const std::string& comment) {
    CFormcastDialog dialog(CFormcastDialog::kPrint, false, m_frame);
    dialog.setTitle("Print Detailed Information");
    if (!field || !ask(dialog))
        return;
    m_store.ResetPrintItems();
    CFormCopy* copy = field->GetCopy();
    CTaxModule* module = copy ? m_modules.FindByFormManager(copy->GetFormManager()) : nullptr;
    CPrintManager* pm = module ? module->printManager() : nullptr;
    if (!pm)
        return;
    pm->AddFieldDetails(field, block, size, comment.c_str());
    FormcastLibrary library;
    if (!library.load(&m_store)) {
        pf::messageBox(FormcastLibrary::kLoadFailed, pf::MB_OK | pf::MB_ICONSTOP);
        m_store.ResetPrintItems();
        return;
    }
    const std::unique_ptr<QPrinter> job = pf::jobPrinter();
    QPrinter& printer = *job;
    {
        pf::Dc dc(static_cast<QPaintDevice*>(&printer));
        if (!dc.painter() || !dc.painter()->isActive()) {
            const std::string pdf = pf::pdfFailureText(printer);
            pf::messageBox(pdf.empty() ? kNoDriver : pdf,
                           pf::MB_ICONSTOP | (pdf.empty() ? pf::MB_YESNO : pf::MB_OK));
        } else {
            PrintPages pages(m_modules, m_store, *library.caster());
            bool first = true;
            for (int i = 0; i < pm->GetItemCount(); ++i) {
                CPrintItem* item = pm->GetItem(i);
                if (!item)
                    break;
                for (int page = 1; page <= item->GetPageCount(); ++page) {
                    if (!first)
                        printer.newPage();
                    first = false;
                    dc.saveDC();
                    pages.prepare(dc);
                    library.caster()->PrintItemPage(&dc, item, page, 0);
                    dc.restoreDC(-1);
                }
            }
        }
    }
    library.unload();
    m_store.ResetPrintItems();
}

std::string PrintSelection::customEntryText(CTaxModule& module, CFormCopy& copy) const {
    const int form = copy.GetFormIndex();
    std::string title = module.GetFormTitle(form);
    if (module.IsFederal() && pf::upper(module.GetFormName(form)) == "USF1040")
        title = "Form 1040, 1040A or 1040EZ";
    std::string text = module.GetModuleTitle() + " " + title;
    const std::string copyTitle = module.GetCopyTitle(&copy);
    if (!copyTitle.empty())
        text += " - " + copyTitle;
    return text;
}

void PrintSelection::fillCustomLists() {
    m_job.forms.clear();
    m_job.documents.clear();
    for (int n = 1; n <= m_modules.GetActiveCount(); ++n) {
        CTaxModule* m = m_modules.GetActive(n);
        CFormManager* fm = m->formManager();
        for (unsigned category : {CAT_FORMS, CAT_DOCUMENTS, CAT_WORKSHEETS}) {
            int last = 0;
            for (int form = 1; form <= fm->GetFormCount(); ++form)
                last = std::max(last, fm->GetCategoryOrder(form, category));
            for (int p = 1; p <= last; ++p) {
                for (int form = 1; form <= fm->GetFormCount(); ++form) {
                    if (fm->GetCategoryOrder(form, category) != p)
                        continue;
                    const std::string name = pf::upper(m->GetFormName(form));
                    // One entry stands for the main federal form: the Form 1040 the
                    // return prints and files, not a bare 1040A or 1040EZ page.
                    if (m->IsFederal() && (name == "USF1040A" || name == "USF1040EZ"))
                        continue;
                    for (int ordinal = 1; ordinal <= fm->GetCopyCount(form); ++ordinal) {
                        if (CFormCopy* copy = fm->GetFormCopy(form, ordinal))
                            (category == CAT_FORMS ? m_job.forms : m_job.documents).push_back(copy);
                    }
                }
            }
        }
    }
}

void PrintSelection::CustomPrint() {
    fillCustomLists();
    const QScreen* screen = QGuiApplication::primaryScreen();
    const bool wide = !screen || screen->availableGeometry().width() > 640;
    CFormcastDialog dialog(
        wide ? CFormcastDialog::kCustomPrint : CFormcastDialog::kCustomPrintSmall, true, m_frame);
    dialog.setCopies(1);
    CTaxModule* federal = m_modules.federal();
    const std::string ssn = federal ? federal->GetFieldText("TaxpayerSSN") : "";
    const auto texts = [this](const std::vector<CFormCopy*>& copies) {
        std::vector<std::string> out;
        for (CFormCopy* c : copies)
            out.push_back(customEntryText(*m_modules.FindByFormManager(c->GetFormManager()), *c));
        return out;
    };
    fillList(dialog.formsList(), m_job.forms, texts(m_job.forms),
             rememberedSelection("CUSTOMFORMS", "CUST_FORM", ssn));
    fillList(dialog.documentsList(), m_job.documents, texts(m_job.documents),
             rememberedSelection("CUSTOMDOCS", "CUST_DOC", ssn));
    const std::vector<CFormCopy*> allForms = m_job.forms, allDocuments = m_job.documents;
    if (!ask(dialog)) {
        m_job.forms.clear();
        m_job.documents.clear();
        return;
    }
    readCopies(dialog, false);
    m_job.forms = checkedCopies(dialog.formsList(), allForms);
    m_job.documents = checkedCopies(dialog.documentsList(), allDocuments);
    rememberSelection("CUSTOMFORMS", "CUST_FORM", ssn, m_job.forms);
    rememberSelection("CUSTOMDOCS", "CUST_DOC", ssn, m_job.documents);

    m_store.ResetPrintItems();
    std::vector<CFormCopy*> chosen = m_job.forms;
    chosen.insert(chosen.end(), m_job.documents.begin(), m_job.documents.end());
    m_job.forms.clear();
    m_job.documents.clear();
    for (CFormCopy* copy : chosen) {
        CTaxModule* m = m_modules.FindByFormManager(copy->GetFormManager());
        CPrintManager* pm = m ? m->printManager() : nullptr;
        for (int i = 0; pm && i < m_job.federalCopies; ++i) {
            if (m->CanPrintForm(copy->GetFormIndex()))
                pm->AddCopy(copy);
            else
                pm->AddLayoutCopy(copy);
            if (m_job.details)
                pm->AddCopyDetails(copy);
        }
    }
    if (m_store.GetPrintItemCount() == 0)
        return;
    run();
}

} // namespace qv
