/*
 * Runs a form manager entirely from a module definition. The constructor turns each form's fields
 * into numbered slots, one per array element, and indexes forms and fields by upper-cased name.
 * Every interface call that takes a 1-based form or field number then goes through state() and
 * those slot tables. Copies are owned per form in ordinal order. Adding, deleting, clearing or
 * importing copies leads to recalculate(), which runs the module's calculation, refreshes copy
 * titles and then recalculates every linked state module. Parent links and federal parents that
 * this module lacks are looked up in the attached federal manager.
 */
#include "moduleformmanager.h"

#include "moduletext.h"

#include <algorithm>
#include <cstring>

namespace qv {
namespace {

// Copy numbers go into "%03d" entry names, so they stay below 1000.
constexpr int kMaxCopyNumber = 999;

// Copies the whole string or nothing. It returns the byte count on success and 0 when the buffer
// is null or too small, so callers size the buffer with GetModuleMapSize or GetFormMapSize first.
int putBytes(const std::string& bytes, void* buffer, int size) {
    if (!buffer || size < int(bytes.size()))
        return 0;
    std::memcpy(buffer, bytes.data(), bytes.size());
    return int(bytes.size());
}

// Membership test by sameName, used to match form names in the parents and federalParents lists.
bool containsName(const std::vector<std::string>& names, std::string_view name) {
    return std::any_of(names.begin(), names.end(),
                       [&](const std::string& n) { return sameName(n, name); });
}

// The name of form number `form` in another manager, or an empty string when fm is null or
// GetFormName reports nothing written.
std::string formNameOf(CFormManager* fm, int form) {
    char buf[QV_NAME_SIZE];
    return fm && fm->GetFormName(buf, sizeof buf, form) > 0 ? std::string(buf) : std::string();
}

} // namespace

// A field number is a 1-based position in fieldSlots, and an array field takes one slot per
// element. Example: fields A (scalar), B (3 elements) and C get A=1, B=2..4 and C=5, and firstSlot
// maps "B" to 2. Form indices are likewise 1-based positions in def.forms.
ModuleFormManager::ModuleFormManager(const ModuleDef& def) : m_def(def) {
    m_forms.resize(def.forms.size());
    for (std::size_t f = 0; f < def.forms.size(); ++f) {
        FormState& st = m_forms[f];
        for (const FieldDef& field : def.forms[f].fields) {
            // Recorded before the slots are pushed, so size()+1 is the number that the field's
            // element 0 is about to get.
            st.firstSlot.emplace(upperName(field.name), int(st.fieldSlots.size()) + 1);
            // Element counts of 0 or 1 both give a single slot.
            for (int e = 0; e < std::max(1, field.elements); ++e)
                st.fieldSlots.push_back({&field, e});
        }
        // emplace keeps the first of two forms whose upper-cased names collide.
        m_formIndex.emplace(upperName(def.forms[f].name), int(f) + 1);
    }
}

// Form 1..count maps to m_forms[form-1]. Zero, negative or too-large indices give null, which the
// public calls treat as an unknown form.
ModuleFormManager::FormState* ModuleFormManager::state(int form) {
    return form >= 1 && std::size_t(form) <= m_forms.size() ? &m_forms[std::size_t(form - 1)]
                                                            : nullptr;
}

const ModuleFormManager::FormState* ModuleFormManager::state(int form) const {
    return form >= 1 && std::size_t(form) <= m_forms.size() ? &m_forms[std::size_t(form - 1)]
                                                            : nullptr;
}

// Relies on m_forms and m_def.forms having the same length, which the constructor sets.
const FormDef* ModuleFormManager::formDef(int form) const {
    return state(form) ? &m_def.forms[std::size_t(form - 1)] : nullptr;
}

// Returns 0 for an unknown name, since valid indices start at 1.
int ModuleFormManager::formIndex(std::string_view name) const {
    const auto it = m_formIndex.find(upperName(name));
    return it == m_formIndex.end() ? 0 : it->second;
}

// The pointers stay owned by the manager and are valid only until that copy is deleted or ClearAll
// runs; an unknown form gives an empty list.
std::vector<ModuleCopy*> ModuleFormManager::copiesOf(std::string_view form) {
    std::vector<ModuleCopy*> out;
    if (const FormState* st = state(formIndex(form))) {
        for (const auto& c : st->copies)
            out.push_back(c.get());
    }
    return out;
}

ModuleCopy* ModuleFormManager::firstCopy(std::string_view form) {
    const FormState* st = state(formIndex(form));
    return st && !st->copies.empty() ? st->copies.front().get() : nullptr;
}

// The ordinal is the 1-based position in the form's copy list, not the copy number. It is 0 when
// the copy is not in this manager's list.
int ModuleFormManager::ordinalOf(const ModuleCopy& copy) const {
    const FormState* st = state(copy.form());
    if (!st)
        return 0;
    for (std::size_t i = 0; i < st->copies.size(); ++i) {
        if (st->copies[i].get() == &copy)
            return int(i) + 1;
    }
    return 0;
}

// Looks in this module first; only a form it lacks is looked up in the federal manager. In both
// cases the copy is matched by copy number, not by ordinal.
CFormCopy* ModuleFormManager::resolveCopy(const std::string& form, int number) {
    if (const int own = formIndex(form))
        return FindFormCopy(own, number);
    if (m_federal) {
        const int fed = m_federal->FindForm(form.c_str());
        return fed ? m_federal->FindFormCopy(fed, number) : nullptr;
    }
    return nullptr;
}

// The copy argument is ignored: any change leads to the one whole-module calculation.
void ModuleFormManager::fieldChanged(ModuleCopy&) {
    // Conditions refresh every field they read; without a change there is nothing to redo.
    if (m_changed)
        recalculate();
}

// The re-entry guard matters because the calculation writes fields whose Refresh calls
// fieldChanged, and linked state modules may call back into this manager.
void ModuleFormManager::recalculate() {
    if (m_calculating)
        return;
    if (m_deferred > 0) {
        m_changed = true; // owed to the last DeferRecalculation(0)
        return;
    }
    m_calculating = true;
    // Cleared before the calculation runs. Writes made during it do not set the flag again,
    // because markChanged ignores them while m_calculating is set.
    m_changed = false;
    // The trace keeps only the latest calculation, which explain reads.
    m_trace.clear();
    if (m_def.calculate)
        m_def.calculate(*this);
    for (FormState& st : m_forms) {
        for (auto& c : st.copies)
            c->updateTitle();
    }
    // Reset before the state modules run, so calls they make back into this manager are no longer
    // treated as part of this calculation.
    m_calculating = false;
    // States build on federal figures; a copy of the list, since a state may unlink itself.
    const std::vector<CFormManager*> states = m_states;
    for (CFormManager* s : states)
        s->RecalculateAll();
}

// Returns -1 when the copy belongs to another manager or has no field with that number. Otherwise
// it returns whatever the trace reports after filling the formula and rule buffers and up to
// maxInputs inputs.
int ModuleFormManager::explain(CFormCopy* copy, int field, char* formula, int formulaSize,
                               char* rule, int ruleSize, QvTraceInput* inputs, int maxInputs) {
    ModuleCopy* own = this->own(copy);
    CField* f = own ? own->GetField(field) : nullptr;
    if (!f)
        return -1;
    return m_trace.explain(static_cast<ModuleField*>(f), formula, formulaSize, rule, ruleSize,
                           inputs, maxInputs);
}

// Calls nest: two ons need two offs. Only the off that brings the count to zero runs the owed
// calculation, and only if m_changed is set.
void ModuleFormManager::DeferRecalculation(int on) {
    if (on) {
        ++m_deferred;
        return;
    }
    // An unmatched off must not leave the count negative and recalculation off for good.
    if (m_deferred == 0 || --m_deferred > 0)
        return;
    if (m_changed)
        recalculate();
}

// Setting m_calculating around the kind's prepare hook makes its field writes count as calculated,
// because markChanged skips them. The hook is also skipped while a calculation is running.
void ModuleFormManager::prepareCopy(ModuleCopy& copy) {
    // A deferred copy's own figures would read stale totals; it is prepared when shown.
    if (m_calculating || m_deferred > 0 || !copy.def().prepare)
        return;
    m_calculating = true;
    copy.def().prepare(*this, copy);
    m_calculating = false;
}

// An unknown form gets a static empty list, so the returned reference stays valid.
const std::vector<ModuleFormManager::FieldSlot>& ModuleFormManager::fieldSlots(int form) const {
    static const std::vector<FieldSlot> none;
    const FormState* st = state(form);
    return st ? st->fieldSlots : none;
}

// Returns 0 for an unknown form or name, a negative element, or an element past the field's end.
// Example: B first at slot 2 with 3 elements gives 4 for element 2 and 0 for element 3; a scalar
// accepts only element 0.
int ModuleFormManager::fieldNumber(int form, std::string_view name, int element) const {
    const FormState* st = state(form);
    if (!st || element < 0)
        return 0;
    const auto it = st->firstSlot.find(upperName(name));
    if (it == st->firstSlot.end())
        return 0;
    const FieldSlot& first = st->fieldSlots[std::size_t(it->second - 1)];
    return element < std::max(1, first.def->elements) ? it->second + element : 0;
}

// `except` lets a copy's own number be ignored. importCopy uses this when moving a new copy onto
// its saved number.
bool ModuleFormManager::copyNumberTaken(int form, int number, const ModuleCopy* except) const {
    const FormState* st = state(form);
    return st && std::any_of(st->copies.begin(), st->copies.end(), [&](const auto& c) {
               return c.get() != except && c->copyNumber() == number;
           });
}

// Checks the owning manager before the downcast, so copies from the federal or a state manager
// give null.
ModuleCopy* ModuleFormManager::own(CFormCopy* copy) const {
    if (!copy || copy->GetFormManager() != this)
        return nullptr;
    return static_cast<ModuleCopy*>(copy);
}

// Usually one past the highest number in use, so numbers of deleted copies are not reused at once.
// Once the highest reaches 999, the lowest free number is taken, and 0 is returned when all 999
// are in use. Example: copies 1, 2 and 5 give 6; copies 1 and 999 give 2.
int ModuleFormManager::freshCopyNumber(int form) const {
    const FormState* st = state(form);
    int highest = 0;
    for (const auto& c : st->copies)
        highest = std::max(highest, c->copyNumber());
    if (highest < kMaxCopyNumber)
        return highest + 1;
    for (int n = 1; n <= kMaxCopyNumber; ++n) {
        if (!copyNumberTaken(form, n, nullptr))
            return n;
    }
    return 0;
}

ModuleCopy* ModuleFormManager::addCopy(int form, bool initialise) {
    FormState* st = state(form);
    const FormDef* def = formDef(form);
    // The limit is the form's maxCopies, capped at 999 because numbers must fit the three-digit
    // entry names.
    if (!st || int(st->copies.size()) >= std::min(def->maxCopies, kMaxCopyNumber))
        return nullptr;
    const int number = freshCopyNumber(form);
    if (number == 0)
        return nullptr;
    // New copies go at the end, so ordinal order is creation order, not copy-number order.
    st->copies.push_back(std::make_unique<ModuleCopy>(*this, form, *def, number));
    ModuleCopy* copy = st->copies.back().get();
    // Without initialise no calculation runs here; CreateDefaultForms relies on this to add
    // several copies and calculate once.
    if (initialise)
        recalculate();
    return copy;
}

// Adds one copy of each default form that has none, then recalculates once if anything was added;
// it always returns 1. Repeat calls add nothing for forms that already have copies.
int ModuleFormManager::CreateDefaultForms() {
    bool added = false;
    for (std::size_t f = 0; f < m_def.forms.size(); ++f) {
        const int form = int(f) + 1;
        if (m_def.forms[f].createByDefault && m_forms[f].copies.empty())
            added = addCopy(form, false) != nullptr || added;
    }
    if (added)
        recalculate();
    return 1;
}

// Destroys every copy without calculating. m_changed makes the next fieldChanged or final
// DeferRecalculation(0) recalculate.
void ModuleFormManager::ClearAll() {
    for (FormState& st : m_forms)
        st.copies.clear();
    m_changed = true;
}

// A null name is treated as not found.
int ModuleFormManager::FindForm(const char* name) {
    return name ? formIndex(name) : 0;
}

int ModuleFormManager::FindField(int form, const char* name, int element) {
    return name ? fieldNumber(form, name, element) : 0;
}

// The third argument is ignored.
CFormCopy* ModuleFormManager::AddFormCopy(int form, int initialise, int) {
    return addCopy(form, initialise != 0);
}

// Matches by copy number, which can differ from position; GetFormCopy below uses the ordinal.
CFormCopy* ModuleFormManager::FindFormCopy(int form, int copyNumber) {
    FormState* st = state(form);
    if (!st || copyNumber < 1)
        return nullptr;
    for (const auto& c : st->copies) {
        if (c->copyNumber() == copyNumber)
            return c.get();
    }
    return nullptr;
}

CFormCopy* ModuleFormManager::GetFormCopy(int form, int ordinal) {
    FormState* st = state(form);
    if (!st || ordinal < 1 || std::size_t(ordinal) > st->copies.size())
        return nullptr;
    return st->copies[std::size_t(ordinal - 1)].get();
}

int ModuleFormManager::GetCopyCount(int form) {
    const FormState* st = state(form);
    return st ? int(st->copies.size()) : 0;
}

// Uses the same 999 cap as addCopy, so the reported limit matches what addCopy accepts.
int ModuleFormManager::GetMaxCopies(int form) {
    const FormDef* def = formDef(form);
    return def ? std::min(def->maxCopies, kMaxCopyNumber) : 0;
}

int ModuleFormManager::GetFieldCount(int form) {
    const FormState* st = state(form);
    return st ? int(st->fieldSlots.size()) : 0;
}

// Besides the stored flags, createByDefault reports FMF_ALWAYS and a non-empty newCopyTarget
// reports FMF_INTERVIEW. The result is 1 if any bit of mask matches.
int ModuleFormManager::TestFormFlag(int form, unsigned mask) {
    const FormDef* def = formDef(form);
    if (!def)
        return 0;
    unsigned flags = def->flags;
    if (def->createByDefault)
        flags |= FMF_ALWAYS;
    if (!def->newCopyTarget.empty())
        flags |= FMF_INTERVIEW;
    return (flags & mask) != 0;
}

int ModuleFormManager::GetModuleName(char* buffer, int size) {
    return putText(buffer, size, m_def.name);
}

int ModuleFormManager::GetModuleVersion(char* buffer, int size) {
    return putText(buffer, size, m_def.version);
}

int ModuleFormManager::GetModuleTitle(char* buffer, int size) {
    return putText(buffer, size, m_def.title);
}

int ModuleFormManager::GetFormName(char* buffer, int size, int form) {
    const FormDef* def = formDef(form);
    return putText(buffer, size, def ? def->name : std::string());
}

// Every slot of an array field has the same name, so all its elements return that name; an
// out-of-range field writes an empty string.
int ModuleFormManager::GetFieldName(char* buffer, int size, int form, int field) {
    const FormState* st = state(form);
    if (!st || field < 1 || std::size_t(field) > st->fieldSlots.size())
        return putText(buffer, size, "");
    return putText(buffer, size, st->fieldSlots[std::size_t(field - 1)].def->name);
}

int ModuleFormManager::GetFormTitle(char* buffer, int size, int form) {
    const FormDef* def = formDef(form);
    return putText(buffer, size, def ? def->title : std::string());
}

int ModuleFormManager::GetFormLongTitle(char* buffer, int size, int form) {
    const FormDef* def = formDef(form);
    return putText(buffer, size, def ? def->longTitle : std::string());
}

// The position counts forms 1..form that share any bit of category. Example: forms 1 and 3 in the
// category, asked for form 3, give 2; a form outside the category gives 0.
int ModuleFormManager::GetCategoryOrder(int form, unsigned category) {
    const FormDef* def = formDef(form);
    if (!def || !(def->category & category))
        return 0;
    int position = 0;
    for (int f = 1; f <= form; ++f) {
        if (formDef(f)->category & category)
            ++position;
    }
    return position;
}

// Each global maps a name to a field of a named form. The value comes from that form's first copy
// and is null when the form has no copies or the name is not listed.
ModuleField* ModuleFormManager::globalField(const char* name) {
    if (!name)
        return nullptr;
    for (const GlobalField& g : m_def.globals) {
        if (sameName(g.name, name)) {
            ModuleCopy* copy = firstCopy(g.form);
            return copy ? copy->field(g.field) : nullptr;
        }
    }
    return nullptr;
}

int ModuleFormManager::GetFieldFlag(const char* name) {
    const ModuleField* f = globalField(name);
    return f && f->isTrue();
}

// The cast truncates decimal values toward zero; other types are read as integers, and a missing
// field gives 0.
std::int64_t ModuleFormManager::GetFieldValue(const char* name) {
    const ModuleField* f = globalField(name);
    if (!f)
        return 0;
    return f->type() == FT_DECIMAL ? std::int64_t(f->real()) : f->integer();
}

int ModuleFormManager::GetFieldText(char* buffer, int size, const char* name) {
    const ModuleField* f = globalField(name);
    return putText(buffer, size, f ? f->valueText() : std::string());
}

CField* ModuleFormManager::GetFieldByName(const char* name) {
    return globalField(name);
}

// Null, this manager itself and duplicates are ignored, so each state module is recalculated once
// per recalculate().
void ModuleFormManager::LinkStateModule(CFormManager* state) {
    if (state && state != this &&
        std::find(m_states.begin(), m_states.end(), state) == m_states.end())
        m_states.push_back(state);
}

void ModuleFormManager::UnlinkStateModule(CFormManager* state) {
    m_states.erase(std::remove(m_states.begin(), m_states.end(), state), m_states.end());
}

// A form of 0 means any form. Children are copies whose GetParentCopy is parent, listed in form
// order and then in ordinal order.
std::vector<CFormCopy*> ModuleFormManager::childrenOf(CFormCopy* parent, int form) const {
    std::vector<CFormCopy*> out;
    for (std::size_t f = 0; f < m_forms.size(); ++f) {
        if (form != 0 && int(f) + 1 != form)
            continue;
        for (const auto& c : m_forms[f].copies) {
            if (c->GetParentCopy() == parent)
                out.push_back(c.get());
        }
    }
    return out;
}

// Related copies are the children: deleting a copy deletes them with it.
int ModuleFormManager::CountRelatedCopies(CFormCopy* copy) {
    return copy ? int(childrenOf(copy, 0).size()) : 0;
}

// n is 1-based in childrenOf order, across all forms.
CFormCopy* ModuleFormManager::GetRelatedCopy(CFormCopy* copy, int n) {
    if (!copy)
        return nullptr;
    const auto children = childrenOf(copy, 0);
    return n >= 1 && std::size_t(n) <= children.size() ? children[std::size_t(n - 1)] : nullptr;
}

// Deletes children first, recursively, so deeper descendants go too, then erases and destroys the
// copy. A recreatedOnDelete form left empty gets a new copy if it has no transfer forms or any
// transfer form still has a copy. Copies of other managers give 0.
int ModuleFormManager::DeleteFormCopy(CFormCopy* copy) {
    ModuleCopy* target = own(copy);
    if (!target)
        return 0;
    // childrenOf returns a separate vector, so erasing copies during this loop does not disturb
    // the iteration.
    for (CFormCopy* child : childrenOf(target, 0))
        DeleteFormCopy(child);
    const int form = target->GetFormIndex();
    FormState* st = state(form);
    st->copies.erase(std::find_if(st->copies.begin(), st->copies.end(),
                                  [&](const auto& c) { return c.get() == target; }));
    const FormDef* def = formDef(form);
    if (def->recreatedOnDelete && st->copies.empty()) {
        const bool fed = def->transfers.empty() ||
                         std::any_of(def->transfers.begin(), def->transfers.end(),
                                     [&](const std::string& t) { return firstCopy(t) != nullptr; });
        if (fed)
            addCopy(form, false);
    }
    // Runs even while copies remain, since totals that read the deleted copy must change.
    recalculate();
    return 1;
}

// The relation holds when the child form's parents list names the parent form.
int ModuleFormManager::GetFormRelation(int parentForm, int childForm) {
    const FormDef* parent = formDef(parentForm);
    const FormDef* child = formDef(childForm);
    return parent && child && containsName(child->parents, parent->name);
}

int ModuleFormManager::GetMaxChildCopies(int parentForm, int childForm) {
    return GetFormRelation(parentForm, childForm) ? formDef(childForm)->maxChildCopies : 0;
}

// parentForm is a federal form number; its name is fetched from the federal manager and matched
// against federalParents.
int ModuleFormManager::GetMaxFederalChildCopies(int parentForm, int childForm) {
    const FormDef* child = formDef(childForm);
    if (!child || !m_federal)
        return 0;
    return containsName(child->federalParents, formNameOf(m_federal, parentForm))
               ? child->maxChildCopies
               : 0;
}

// The state check keeps childForm 0 from becoming "any form" inside childrenOf.
int ModuleFormManager::GetChildCopyCount(CFormCopy* parent, int childForm) {
    return state(childForm) ? int(childrenOf(parent, childForm).size()) : 0;
}

CFormCopy* ModuleFormManager::GetChildCopy(CFormCopy* parent, int childForm, int n) {
    if (!state(childForm))
        return nullptr;
    const auto children = childrenOf(parent, childForm);
    return n >= 1 && std::size_t(n) <= children.size() ? children[std::size_t(n - 1)] : nullptr;
}

int ModuleFormManager::IsMadeFromParent(int form) {
    const FormDef* def = formDef(form);
    return def && !def->parents.empty();
}

int ModuleFormManager::IsMadeFromFederalParent(int form) {
    const FormDef* def = formDef(form);
    return def && !def->federalParents.empty();
}

// Converts names to indices in list order, dropping names this module lacks and, when asked, forms
// flagged FMF_NOTRANSFERLIST. The count and n-th lookups share this filtered list, so they agree.
std::vector<int> ModuleFormManager::kindsNamed(const std::vector<std::string>& names,
                                               bool skipNoTransfer) {
    std::vector<int> out;
    for (const std::string& n : names) {
        const int f = formIndex(n);
        if (f && !(skipNoTransfer && TestFormFlag(f, FMF_NOTRANSFERLIST)))
            out.push_back(f);
    }
    return out;
}

int ModuleFormManager::GetParentFormCount(int form) {
    const FormDef* def = formDef(form);
    return def ? int(kindsNamed(def->parents, false).size()) : 0;
}

int ModuleFormManager::GetParentForm(int form, int n) {
    const FormDef* def = formDef(form);
    if (!def)
        return 0;
    const auto kinds = kindsNamed(def->parents, false);
    return n >= 1 && std::size_t(n) <= kinds.size() ? kinds[std::size_t(n - 1)] : 0;
}

// Counts only names the federal manager knows. GetFederalParentForm skips the same names, so its n
// is 1-based among those found.
int ModuleFormManager::GetFederalParentFormCount(int form) {
    const FormDef* def = formDef(form);
    if (!def || !m_federal)
        return 0;
    int count = 0;
    for (const std::string& n : def->federalParents)
        count += m_federal->FindForm(n.c_str()) != 0;
    return count;
}

int ModuleFormManager::GetFederalParentForm(int form, int n) {
    const FormDef* def = formDef(form);
    if (!def || !m_federal)
        return 0;
    int seen = 0;
    for (const std::string& name : def->federalParents) {
        const int f = m_federal->FindForm(name.c_str());
        if (f && ++seen == n)
            return f;
    }
    return 0;
}

int ModuleFormManager::GetTransferFormCount(int form) {
    const FormDef* def = formDef(form);
    return def ? int(kindsNamed(def->transfers, true).size()) : 0;
}

int ModuleFormManager::GetTransferForm(int form, int n) {
    const FormDef* def = formDef(form);
    if (!def)
        return 0;
    const auto kinds = kindsNamed(def->transfers, true);
    return n >= 1 && std::size_t(n) <= kinds.size() ? kinds[std::size_t(n - 1)] : 0;
}

// The version and the form names in index order, serialised by writeModuleMap.
std::string ModuleFormManager::moduleMapBytes() const {
    ModuleMap map;
    map.version = m_def.version;
    for (const FormDef& f : m_def.forms)
        map.forms.push_back(f.name);
    return writeModuleMap(map);
}

// One entry per slot holding field number, element, type and name; importCopy reads such entries
// back to remap saved numbers.
std::string ModuleFormManager::formMapBytes(int form) const {
    std::vector<FormMapEntry> map;
    const auto& slots = fieldSlots(form);
    for (std::size_t i = 0; i < slots.size(); ++i)
        map.push_back({int(i) + 1, slots[i].element, slots[i].def->type, slots[i].def->name});
    return writeFormMap(map);
}

// Builds the map only to measure it; GetModuleMap builds it again to copy.
int ModuleFormManager::GetModuleMapSize() {
    return int(moduleMapBytes().size());
}

int ModuleFormManager::GetModuleMap(void* buffer, int size) {
    return putBytes(moduleMapBytes(), buffer, size);
}

int ModuleFormManager::GetFormMapSize(int form) {
    return state(form) ? int(formMapBytes(form).size()) : 0;
}

int ModuleFormManager::GetFormMap(int form, void* buffer, int size) {
    return state(form) ? putBytes(formMapBytes(form), buffer, size) : 0;
}

// A saved copy whose field numbers belong to another version of the form: its form map names
// each saved number, and the current field of that name and element takes the value. A form
// this version no longer has, or a kind at its copy limit, is skipped without failing.
int ModuleFormManager::importCopy(const char* formName, const void* formMap, int formMapSize,
                                  const void* data, int dataSize, bool priorYear) {
    std::vector<FormMapEntry> map;
    CopyBlob blob;
    // An unreadable name, map or blob fails with 0. A form this module lacks returns 1 and is
    // skipped.
    if (!formName || !readFormMap(formMap, formMapSize, map) || !readCopyBlob(data, dataSize, blob))
        return 0;
    const int form = formIndex(formName);
    if (!form)
        return 1;
    const FormDef* def = formDef(form);
    ModuleCopy* copy = nullptr;
    // Prior-year data brings only carry-forward fields, so a form without any is skipped. A
    // single-copy form that already has a copy receives the values into it.
    if (priorYear) {
        if (std::none_of(def->fields.begin(), def->fields.end(),
                         [](const FieldDef& f) { return f.carryForward; }))
            return 1;
        copy = def->maxCopies == 1 && !m_forms[std::size_t(form - 1)].copies.empty()
                   ? m_forms[std::size_t(form - 1)].copies.front().get()
                   : addCopy(form, false);
    } else {
        // The new copy first gets a fresh number, then takes its saved number when that is within
        // 999 and no other copy holds it.
        copy = addCopy(form, false);
        if (copy && blob.copyNumber <= kMaxCopyNumber &&
            !copyNumberTaken(form, blob.copyNumber, copy))
            copy->setCopyNumber(blob.copyNumber);
        if (copy)
            copy->setParent(blob.parentForm, blob.parentNumber);
    }
    if (!copy)
        return 1;
    // Maps each saved field number to the current one by name and element; saved fields with no
    // current match map to 0. Example: a saved entry (7, "AMT", 0) with AMT now first at slot 3
    // gives numbers[7]=3.
    std::map<int, int> numbers;
    for (const FormMapEntry& e : map)
        numbers[e.number] = fieldNumber(form, e.name, e.element);
    copy->restore(
        blob,
        [&](int saved) {
            const auto it = numbers.find(saved);
            return it == numbers.end() ? 0 : it->second;
        },
        priorYear);
    // Only the title is refreshed; importCopy itself runs no calculation.
    copy->updateTitle();
    return 1;
}

// The saved version, module map and federal map arguments are ignored; only the form map drives
// the remapping.
int ModuleFormManager::ImportFormData(const char* formName, const char*, const void*, int,
                                      const void*, int, const void* formMap, int formMapSize,
                                      const void* data, int dataSize) {
    return importCopy(formName, formMap, formMapSize, data, dataSize, false);
}

int ModuleFormManager::ImportPriorYearForm(const char* formName, const char*, const void*, int,
                                           const void* formMap, int formMapSize, const void* data,
                                           int dataSize) {
    return importCopy(formName, formMap, formMapSize, data, dataSize, true);
}

int ModuleFormManager::GetNewCopyInterviewTarget(char* buffer, int size, int form) {
    const FormDef* def = formDef(form);
    return putText(buffer, size, def ? def->newCopyTarget : std::string());
}

// A copy of another manager gives an empty string.
int ModuleFormManager::GetCopyInterviewTarget(char* buffer, int size, CFormCopy* copy) {
    const ModuleCopy* c = own(copy);
    return putText(buffer, size, c ? c->def().copyTarget : std::string());
}

} // namespace qv
