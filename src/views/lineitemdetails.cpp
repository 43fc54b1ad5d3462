/*
 * Runs the line-item-details command on a field. A missing return file or a protected field stops
 * it before the dialog, and only an OK from CDetailedInfoDlg goes on. After OK the copy is flagged
 * changed, markModified runs, and applyTotal writes the dialog's total into a money field. When
 * the form view's page has that field current, the text goes through the page's editor and
 * field-move message. Otherwise it is stored directly through StoreFieldText.
 */
#include "views/lineitemdetails.h"

#include "core/money.h"
#include "fields/fieldedit.h"
#include "fields/fieldstore.h"
#include "platform/dialogs.h"
#include "platform/messagebox.h"
#include "platform/messages.h"
#include "views/detailedinfodlg.h"
#include "views/detailedwnd.h"
#include "views/formpagewnd.h"
#include "views/formsview.h"

#include <quorva/field.h>
#include <quorva/formcopy.h>

#include <algorithm>

namespace qv {

std::string LineItemDetails::TotalText(std::int64_t cents) {
    std::string text = FormatMoney(0, cents);
    // Any commas from FormatMoney are removed so that the field receives plain digits.
    text.erase(std::remove(text.begin(), text.end(), ','), text.end());
    return text;
}

bool LineItemDetails::Open(CField& field, const FieldRef& ref, const Context& context) {
    if (!context.returnFile)
        return false;
    if (field.TestFlag(FF_PROTECTED)) {
        pf::messageBox(kProtected, pf::MB_OK | pf::MB_ICONEXCLAMATION);
        return false;
    }
    CDetailedInfoDlg dialog(*context.returnFile, field, ref, context.parent);
    dialog.markModified = context.markModified;
    dialog.showHelp = context.showHelp;
    if (context.printDetails)
        dialog.printDetails = [&context, ref](const FieldDetails& details) {
            context.printDetails(ref, details);
        };
    if (pf::execDialog(dialog) != QDialog::Accepted)
        return false;
    if (CFormCopy* copy = field.GetCopy())
        copy->SetCopyFlag(CF_CHANGED, 1);
    if (context.markModified)
        context.markModified();
    // The total is applied only after the change flag and markModified, and only on OK.
    applyTotal(field, dialog.grid()->total(), dialog.hasAmounts(), context);
    return true;
}

void LineItemDetails::applyTotal(CField& field, std::int64_t total, bool hasAmounts,
                                 const Context& context) {
    // Only money fields take a total.
    if (field.GetType() != FT_MONEY)
        return;
    // A calculated field that cannot be entered keeps its value when the details have no amounts.
    // Otherwise it is marked overridden and refreshed before the total is written.
    const bool calculated = field.TestFlag(FF_CALCULATED) && !field.TestFlag(FF_ENTERABLE);
    if (calculated) {
        if (!hasAmounts)
            return;
        field.SetFlag(FF_OVERRIDDEN, 1);
        field.Refresh();
    }
    const std::string text = TotalText(total);
    CFormPageWnd* page = context.view ? context.view->page() : nullptr;
    // The editor path applies only when the page's current field is this very field.
    if (page && page->currentField() == &field) {
        page->editor()->SetFieldText(text);
        page->editor()->setModified(true);
        if (context.frame)
            pf::sendMessage(context.frame, pf::UM_FIELD_STATUS, 0,
                            reinterpret_cast<pf::LPARAM>(&field));
        // The status message goes first, then UM_MOVE_FIELD with kMoveStay on the same field.
        pf::sendMessage(page, pf::UM_MOVE_FIELD, CFieldEdit::kMoveStay);
        return;
    }
    // No form view holds the field (an interview page asked): the total is stored directly.
    StoreContext store;
    store.markModified = context.markModified;
    StoreFieldText(field, text, store);
}

} // namespace qv
