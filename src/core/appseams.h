#pragma once

#include "core/historylist.h"

#include <functional>
#include <string>

struct CField;

namespace qv {

// Entry points one subsystem offers the others, filled in by the subsystem that owns them when
// the main frame is set up. Callers go through these so that the interview, the form view, the
// menus and the panes never reach into each other's classes. An empty entry means the
// subsystem is not in this program yet: the caller shows nothing and returns.
struct AppSeams {
    // Interview: shows script/question in the interview view, making it the main view.
    std::function<void(const std::string& script, const std::string& question)> openInterview;
    // Forms explorer in a start mode (0: as last left, 2: first form of the second module).
    std::function<void(int startMode)> showFormsExplorer;
    // Line-item details of one field (the details dialog).
    std::function<void(CField& field, const FieldRef& ref)> showLineItemDetails;
    // Tax summary dialog; `federal` picks the module shown first.
    std::function<void(bool federal)> showTaxSummary;
    // Report view of a report kind (1, 2, 7, 16, 17, 18).
    std::function<void(int kind)> showReport;
    // Printing: the whole return, one form copy, a named set, one field's details, the custom
    // selection, the signature authorization.
    std::function<void()> printReturn;
    std::function<void(const FieldRef& copy)> printForm;
    std::function<void(int module, const std::string& setName)> printNamedSet;
    std::function<void(const FieldRef& field)> printFieldDetails;
    std::function<void()> customPrint;
    std::function<void()> printSignatureAuthorization;
    // Help viewer at "ARCHIVE/KEY" (or a key of the default archive).
    std::function<void(const std::string& topic)> showHelp;
    // Brokerage gains import into the open return.
    std::function<void()> importGains;
    // Electronic filing: create (and with `submit` send) the e-file file; true when the
    // interview goes on to its next page.
    std::function<bool(bool submit)> createEfile;
    // Loan (false) or savings (true) calculator; the HTML document dialog in a mode.
    std::function<void(bool savings)> showLoanCalculator;
    std::function<void(int mode, const FieldRef& context)> showPageDialog;
    // Prints line items not yet saved (details list bytes, comment) of a field directly.
    std::function<void(const FieldRef& field, const std::string& list, const std::string& note)>
        printFieldDetailItems;
    // History: reopens a remembered interview page as a branch (keepTop as Back/Forward ask).
    std::function<void(const Question& page, bool keepTop)> reopenInterviewPage;
    // History: the forms explorer at a remembered node, recording no new entry.
    std::function<void(const FieldRef& node)> reopenExplorer;
    // Interview, while it is the main view: why the state module may not be removed now.
    std::function<std::string(const std::string& moduleName)> stateRemovalRefusal;
    // Printing: one module's return (module number; 0 for all), preview offered or not.
    std::function<void(int module, bool offerPreview)> printModuleReturn;
    // Interview page commands of other subsystems: the browser upload page of the e-file file,
    // the e-file states' options, whether the return could otherwise be filed electronically,
    // the update check and the state-module installer.
    std::function<void()> openEfileUploadPage;
    std::function<void()> setEfileOptions;
    std::function<bool()> returnQualifiesForEfile;
    std::function<void()> checkForUpdates;
    std::function<void()> installStateModule;
    // Help: a link clicked in a page outside the help (help topics open in the help viewer).
    std::function<void(const std::string& url)> openLink;
    // Help: the interview shows SCRIPT_QUESTION, whose help is `page` of help archive `archive`.
    std::function<void(const std::string& question, const std::string& archive,
                       const std::string& page)>
        setHelpContext;
    // History: the report view of a kind again, recording no new entry.
    std::function<void(int kind)> reopenReport;
    // Form view: a field's supporting-form dialog, the chosen copy opened (module 0: none).
    std::function<FieldRef(const FieldRef& field)> openSupportingForm;
};

} // namespace qv
