#pragma once

#include "core/historylist.h"
#include "fields/fielddetails.h"

#include <functional>

class CMemDataFile;
class QWidget;
struct CField;

namespace pf {
class MsgTarget;
}

namespace qv {

class CFormsView;

// "&Add Line Item Details" on a field: the refusal for a protected field, the dialog, and
// after its OK the copy's change flags and the total written into the field through the
// form view's editor, as if the user had typed it.
class LineItemDetails final {
public:
    static constexpr const char* kProtected = "You may not attach details to a protected field";

    struct Context {
        CMemDataFile* returnFile = nullptr;
        CFormsView* view = nullptr;     // the form view showing the field, if any
        pf::MsgTarget* frame = nullptr; // hears UM_FIELD_STATUS
        QWidget* parent = nullptr;      // the dialog's parent
        std::function<void()> markModified;
        std::function<void(const FieldRef&, const FieldDetails&)> printDetails;
        std::function<void()> showHelp;
    };

    // True when the dialog ended with OK.
    static bool Open(CField& field, const FieldRef& ref, const Context& context);
    // The field's text for a total: its money text without commas.
    static std::string TotalText(std::int64_t cents);

private:
    static void applyTotal(CField& field, std::int64_t total, bool hasAmounts,
                           const Context& context);
};

} // namespace qv
