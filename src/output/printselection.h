#pragma once

#include <functional>
#include <string>
#include <vector>

class CModuleList;
class CTaxModule;
class QWidget;
struct CDetailsStore;
struct CField;
struct CFormCopy;

namespace qv {

class CFormcastDialog;

// Print requests: each asks with its print dialog, has the print managers add their items
// to the print list, and runs the print view (or, for one field's details, prints at once).
class PrintSelection final {
public:
    PrintSelection(CModuleList& modules, CDetailsStore& store, QWidget* frame = nullptr);

    // `module` null prints every module.
    void PrintReturn(CTaxModule* module, bool offerPreview);
    void PrintForm(CFormCopy* copy, bool offerPreview);
    void PrintLayoutForm(CFormCopy* copy, bool offerPreview);
    void PrintNamedSet(CTaxModule* module, const std::string& name, const std::string& title,
                       bool offerPreview);
    void PrintSignatureAuthorization(bool offerPreview);
    void PrintFieldDetails(CField* field, const void* block, int size, const std::string& comment);
    void CustomPrint();

    // The print list of a return without asking: the federal return `federalCopies` times,
    // then each active state's (only `only`'s when that is a state) `stateCopies` times.
    static void AddReturnItems(CModuleList& modules, CDetailsStore& store, CTaxModule* only,
                               int federalCopies, int stateCopies, bool details);
    // Runs the print view over the print list; answers the pages printed (-1: the printing
    // library or the printer failed, its message shown).
    static int RunPrintView(CModuleList& modules, CDetailsStore& store, bool preview,
                            QWidget* frame = nullptr);

    // Runs the print view over the finished print list; tests look at the list here instead.
    std::function<int(bool preview)> runView;
    // Starts the program's update check: the unavailable-forms warning's way to the forms.
    std::function<void()> checkForUpdates;

    // The texts of "StopPrint" modules, run together; empty when every form can print.
    std::string UnavailableForms(CTaxModule* module) const;

private:
    struct Job {
        CTaxModule* module = nullptr;
        bool preview = false;
        bool details = false;
        int federalCopies = 0;
        int stateCopies = 0;
        std::vector<CFormCopy*> forms;
        std::vector<CFormCopy*> documents;
    };
    bool askUnavailableForms(CTaxModule* module);
    bool askPrintReturn(bool offerPreview);
    bool askPaperQuestions();
    // Opens a dialog with the job zeroed; false unless OK.
    bool ask(CFormcastDialog& dialog);
    void readCopies(const CFormcastDialog& dialog, bool limited);
    void printFromManager(CTaxModule& module);
    void run();
    void fillCustomLists();
    std::string customEntryText(CTaxModule& module, CFormCopy& copy) const;

    CModuleList& m_modules;
    CDetailsStore& m_store;
    QWidget* m_frame;
    Job m_job;
};

} // namespace qv
