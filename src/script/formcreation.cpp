/*
 * Decides which form kinds may be created, and under which parent kinds, then makes root and child
 * form copies through the form manager and picks the copy a question's page works on. SetUpFormRec
 * splits the question's "FORM,SPEC" and finds the module and form index. It then hands off to
 * ChildCopy when the form is related to the form the view is on, and to RootCopy otherwise. Both
 * reuse an existing copy or call FormCreation to make one. A copy that cannot be made shows a
 * warning and returns false; a full copy limit reuses the first copy and shows a message.
 */
#include "script/formcreation.h"

#include "fields/fielddetails.h"
#include "platform/messagebox.h"
#include "script/moduleset.h"

#include <quorva/formcopy.h>
#include <quorva/formmanager.h>

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace {

// One child kind with the parent kinds it may be created under; IsAllowedPair stops at the first
// entry whose child matches.
struct Pair {
    std::string_view child;
    std::vector<std::string_view> parents;
};

// Entries must stay uppercase because lookups uppercase the name first. USF4562, USWDEPR and
// USSCHCSTEMP are in both lists, so a copy of those kinds can be a child and also a parent.
constexpr std::string_view kChildKinds[] = {
    "USF4562",       "USF6198",    "USWSGR",      "USF8829",     "USDW2C",       "USWLISTED",
    "USDBUSASSDEPR", "USWACRS",    "USWAMORT",    "USWDEPR",     "USW4562P2",    "USWVACHM",
    "USD1099MISC",   "USW8814CGD", "USSCHCSTEMP", "USWSEHEALTH", "USWCOVERDELL", "USW4562AM"};

constexpr std::string_view kParentKinds[] = {
    "USDPARTK1", "USD1099R", "USSCHCSTEMP", "USDSCORPK1", "USDW2",   "USWDEPR", "USF4562", "USSCHA",
    "USSCHEP1",  "USSCHC",   "USDRRB1099R", "USF2106",    "USF4835", "USF8814", "USSCHF"};

// Built once, on the first call, as a function-local static.
const std::vector<Pair>& Pairs() {
    static const std::vector<Pair> pairs = {
        {"USF4562",
         {"USDPARTK1", "USSCHCSTEMP", "USDSCORPK1", "USSCHA", "USSCHEP1", "USSCHC", "USF2106",
          "USF4835", "USSCHF"}},
        {"USF6198",
         {"USDPARTK1", "USSCHCSTEMP", "USDSCORPK1", "USSCHEP1", "USSCHC", "USF4835", "USSCHF"}},
        {"USWCOVERDELL", {"USD1099R"}},
        {"USWSGR", {"USD1099R", "USDRRB1099R"}},
        {"USF8829", {"USSCHCSTEMP", "USSCHC"}},
        {"USWSEHEALTH", {"USDPARTK1", "USDSCORPK1", "USSCHC", "USSCHF"}},
        {"USDW2C", {"USDW2"}},
        {"USWVACHM", {"USSCHEP1"}},
        {"USD1099MISC", {"USSCHC"}},
        {"USW8814CGD", {"USF8814"}},
        {"USW4562AM", {"USF4562"}},
        {"USSCHCSTEMP", {"USDW2"}},
        {"USWLISTED", {"USWDEPR"}},
        {"USDBUSASSDEPR", {"USWDEPR"}},
        {"USWACRS", {"USF4562"}},
        {"USWAMORT", {"USF4562"}},
        {"USWDEPR", {"USF4562"}},
        {"USW4562P2", {"USF4562"}},
    };
    return pairs;
}

// Uppercases only ASCII a–z; every other byte passes through, so names match without regard to
// case only for those letters.
std::string Upper(std::string s) {
    for (char& c : s) {
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    }
    return s;
}

// Matches whole entries only: "USF456" does not match "USF4562".
template <std::size_t N>
bool InList(const std::string_view (&list)[N], const std::string& name) {
    return std::find(std::begin(list), std::end(list), name) != std::end(list);
}

std::string FormName(CFormManager* fm, int form) {
    // Zero-filled, and the last byte is forced to '\0' after the call, so the result is terminated
    // even when GetFormName fills the whole buffer.
    char buffer[QV_NAME_SIZE] = {};
    fm->GetFormName(buffer, sizeof buffer, form);
    buffer[sizeof buffer - 1] = '\0';
    return buffer;
}

// 0 stands for "no copy" wherever a lookup finds none.
int CopyNumberOf(CFormCopy* copy) {
    return copy ? copy->GetCopyNumber() : 0;
}

// Reads digits from the start and stops at the first non-digit: "12A" gives 12, while "FIRST" or
// "" gives 0. The clamp at 0x7FFFFFFF keeps a long run of digits from overflowing int.
int LeadingNumber(const std::string& s) {
    long long v = 0;
    for (char c : s) {
        if (c < '0' || c > '9')
            break;
        v = std::min<long long>(v * 10 + (c - '0'), 0x7FFFFFFF);
    }
    return int(v);
}

} // namespace

bool FormCreation::IsChildKind(const std::string& form) {
    return InList(kChildKinds, Upper(form));
}

bool FormCreation::IsParentKind(const std::string& form) {
    return InList(kParentKinds, Upper(form));
}

bool FormCreation::IsAllowedPair(const std::string& child, const std::string& parent) {
    const std::string c = Upper(child);
    const std::string p = Upper(parent);
    // Example: ("usw4562am", "USF4562") is uppercased, both kinds are listed, and the USW4562AM
    // entry holds USF4562, so the result is true. ("USF4562", "USDW2") is false because USF4562's
    // entry lacks USDW2.
    if (c == p || !IsChildKind(c) || !IsParentKind(p))
        return false;
    for (const Pair& pair : Pairs()) {
        if (pair.child == c)
            return std::find(pair.parents.begin(), pair.parents.end(), p) != pair.parents.end();
    }
    return false;
}

CFormCopy* FormCreation::CreateRootForm(CFormManager* fm, int formIndex) {
    // The kind is taken from the form's name in `fm`, so a child kind is refused even when its
    // index is valid.
    if (!fm || formIndex == 0 || IsChildKind(FormName(fm, formIndex)))
        return nullptr;
    return fm->AddFormCopy(formIndex, 1, 0);
}

CFormCopy* FormCreation::CreateChildForm(CFormManager* fm, CFormCopy* parent, int spawnType,
                                         int childIndex) {
    if (!fm || childIndex == 0 || !parent || spawnType < 1)
        return nullptr;
    // The parent's kind comes from the form index of the parent copy itself.
    if (!IsAllowedPair(FormName(fm, childIndex), FormName(fm, parent->GetFormIndex())))
        return nullptr;
    CFormCopy* child = fm->AddFormCopy(childIndex, 1, 0);
    if (!child)
        return nullptr;
    child->SetParentCopy(parent, 1);
    parent->SetCopyFlag(CF_CHANGED, 1);
    return child;
}

bool FormCreation::DeleteCopy(const qv::ModuleSet& modules, CMemDataFile* returnFile,
                              const CopyContext& context) {
    // If the module has no manager or the copy is not found, nothing is deleted and the result is
    // false.
    CFormManager* fm = modules.FormManager(context.module);
    CFormCopy* copy = fm ? fm->FindFormCopy(context.form, context.copy) : nullptr;
    return copy && qv::DeleteCopyWithDetails(returnFile, copy);
}

const char* FormSetup::copyLimitMessage() {
    return "You have entered the maximum number of copies for this form.\r\n"
           "Quorva will display the first copy of this form for you to review.";
}

void FormSetup::CreationFailed(int position, CFormManager* fm, int form, const char* prefix) {
    char title[QV_TITLE_SIZE] = {};
    fm->GetFormTitle(title, sizeof title, form);
    title[sizeof title - 1] = '\0';
    // The text is the prefix, then the module title at `position`, then the form title, which is
    // terminated the same way as in FormName.
    pf::messageBox(std::string(prefix) + "Unable to create and open form " +
                       m_modules.Title(position) + " " + title,
                   pf::MB_OK | pf::MB_ICONWARNING);
}

bool FormSetup::ChildCopy(CFormManager* fm, CFormCopy* parent, int parentForm, int form,
                          const std::string& spec, int position, int& copyNumber) {
    // `limit` is the most copies of `form` allowed under `parentForm`, and `count` is how many
    // this parent copy already has.
    const int limit = fm->GetMaxChildCopies(parentForm, form);
    const int count = fm->GetChildCopyCount(parent, form);
    auto create = [&](const char* prefix) {
        CFormCopy* child = FormCreation::CreateChildForm(fm, parent, 1, form);
        if (!child) {
            CreationFailed(position, fm, form, prefix);
            return false;
        }
        copyNumber = child->GetCopyNumber();
        return true;
    };
    // Matched as a substring and tested first, so any spec containing NEWCOPY takes this branch.
    if (spec.find("NEWCOPY") != std::string::npos) {
        // With a limit of one, the existing child is reused silently. At any other full limit the
        // first child is reused with a warning: limit 3 and count 3 give the first child's number
        // and the message.
        if (limit == 1 && count > 0) {
            copyNumber = CopyNumberOf(fm->GetChildCopy(parent, form, 1));
        } else if (count >= limit) {
            copyNumber = CopyNumberOf(fm->GetChildCopy(parent, form, 1));
            pf::messageBox(copyLimitMessage(), pf::MB_OK | pf::MB_ICONWARNING);
        } else {
            return create("");
        }
    } else if (spec == "FIRSTCOPY") {
        // Uses GetFormCopy rather than GetChildCopy, so this is the form's first copy, not this
        // parent's first child.
        copyNumber = CopyNumberOf(fm->GetFormCopy(form, 1));
    } else if (spec.find("CURRENTCOPY") != std::string::npos) {
        // No child yet makes one, with the prefix in any failure message. Exactly one child is
        // used. Several children give 0, so no copy is chosen.
        if (count == 0)
            return create("SetUpFormRec - ");
        copyNumber = count == 1 ? CopyNumberOf(fm->GetChildCopy(parent, form, 1)) : 0;
    } else {
        // An ordinal: "2" picks the parent's second child. If that child is missing, a new one is
        // made while count is below the limit; otherwise the result is 0.
        CFormCopy* nth = fm->GetChildCopy(parent, form, LeadingNumber(spec));
        if (nth)
            copyNumber = nth->GetCopyNumber();
        else if (count < limit)
            return create("");
        else
            copyNumber = 0;
    }
    return true;
}

bool FormSetup::RootCopy(CFormManager* fm, int form, const std::string& spec, int position,
                         int& copyNumber) {
    // Follows ChildCopy's rules against the form's own copy limit. A missing ordinal always
    // creates a copy here, with no limit check.
    auto create = [&] {
        CFormCopy* copy = FormCreation::CreateRootForm(fm, form);
        if (!copy) {
            CreationFailed(position, fm, form, "");
            return false;
        }
        copyNumber = copy->GetCopyNumber();
        return true;
    };
    if (spec.find("NEWCOPY") != std::string::npos) {
        CFormCopy* first = fm->GetFormCopy(form, 1);
        const int limit = fm->GetMaxCopies(form);
        if (limit == 1 && first) {
            copyNumber = first->GetCopyNumber();
        } else if (fm->GetCopyCount(form) >= limit) {
            // Gives 0 when the form has no first copy.
            copyNumber = CopyNumberOf(first);
            pf::messageBox(copyLimitMessage(), pf::MB_OK | pf::MB_ICONWARNING);
        } else {
            return create();
        }
    } else if (spec == "FIRSTCOPY" || spec == "REVIEWCOPY") {
        copyNumber = CopyNumberOf(fm->GetFormCopy(form, 1));
    } else {
        CFormCopy* nth = fm->GetFormCopy(form, LeadingNumber(spec));
        if (nth)
            copyNumber = nth->GetCopyNumber();
        else
            return create();
    }
    return true;
}

bool FormSetup::SetUpFormRec(const Question& q, CopyContext& view, const CopyContext* pending) {
    // "usw4562am,2" gives form USW4562AM with spec "2". With no comma the spec stays empty and
    // becomes CURRENTCOPY below.
    const std::size_t comma = q.form.find(',');
    const std::string form = Upper(q.form.substr(0, comma));
    std::string spec = comma == std::string::npos ? std::string() : Upper(q.form.substr(comma + 1));

    // The question's own copy context takes precedence over its form field. A copy of 0, or one no
    // longer found, is replaced under NEWCOPY rules, so a full limit reuses the first copy.
    if (q.copyContext.module && q.copyContext.form) {
        CFormManager* fm = m_modules.FormManager(q.copyContext.module);
        if (!fm)
            return false;
        CopyContext next = q.copyContext;
        if (next.copy == 0 || !fm->FindFormCopy(next.form, next.copy)) {
            int copyNumber = 0;
            if (!RootCopy(fm, next.form, "NEWCOPY", next.module, copyNumber))
                return false;
            next.copy = std::uint16_t(copyNumber);
        }
        view = next;
        return true;
    }
    // An empty form name clears the view.
    if (form.empty()) {
        view = CopyContext();
        return true;
    }
    if (spec.empty())
        spec = "CURRENTCOPY";
    const int position = m_modules.Find(qv::ModuleCodeOf(form));
    CFormManager* fm = position ? m_modules.FormManager(position) : nullptr;
    const int formIndex = fm ? fm->FindForm(form.c_str()) : 0;
    // An unknown module or form still succeeds: the view gets the module position with form and
    // copy 0.
    if (!formIndex) {
        view = CopyContext{std::uint8_t(position), 0, 0};
        return true;
    }
    int copyNumber = 0;
    const bool sameModule = position == view.module && view.form != 0;
    // The child path runs when the view is on another form of the same module and the manager
    // reports a relation; the view's own copy is then the parent.
    if (sameModule && formIndex != view.form && fm->GetFormRelation(view.form, formIndex)) {
        CFormCopy* parent = fm->FindFormCopy(view.form, view.copy);
        if (!ChildCopy(fm, parent, view.form, formIndex, spec, position, copyNumber))
            return false;
    } else if (spec.find("CURRENTCOPY") != std::string::npos &&
               spec.find("NEWCOPY") == std::string::npos) {
        if (sameModule && formIndex != view.form) {
            // An unrelated form of the same module: the copy a page command chose, if any.
            if (!pending)
                return true;
            copyNumber = pending->copy;
        } else {
            // The same form, or a form in a different module, keeps the view's copy number.
            copyNumber = view.copy;
        }
    } else if (!RootCopy(fm, formIndex, spec, position, copyNumber)) {
        return false;
    }
    // The casts narrow the values into CopyContext's fields.
    view = CopyContext{std::uint8_t(position), std::uint16_t(formIndex), std::uint16_t(copyNumber)};
    return true;
}
