/*
 * In-memory fakes of the form, copy, field and module-set interfaces, built on the Null base
 * classes, which supply the unused methods. Tests fill FakeFormManager with addForm and addCopy
 * and set fields, texts, flags and globals directly. They then register managers with
 * FakeModuleSet, which the code under test sees as a module set. Forms, fields, copy ordinals and
 * module positions are 1-based, with 0 or null for anything not found. Counters such as refreshes
 * and prepared let tests check how often the code under test touched an object.
 */
#pragma once

#include "nullinterfaces.h"
#include "script/moduleset.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <strings.h>
#include <vector>

// A tiny stand-in for a module: named forms with copies whose fields are set or not, and
// module-global texts, flags and fields. Enough for conditions and form set-up, without a
// module library.
class FakeField final : public NullField {
public:
    int GetType() override { return type; }
    int GetFieldNumber() override { return number; }
    int GetElementIndex() override { return element; }
    // Returns 1 if any bit of the mask is set, not only when all of them are.
    int TestFlag(unsigned mask) override { return (flags & mask) != 0; }
    void SetFlag(unsigned mask, int on) override { flags = on ? flags | mask : flags & ~mask; }
    // A field counts as set whenever its value is nonzero, whatever its type.
    int IsSet() override { return value != 0; }
    // Only counts calls, so tests can check that a written global was refreshed exactly once.
    void Refresh() override { ++refreshes; }
    void SetChecked(int on) override { value = on; }
    void SetLong(std::int32_t v) override { value = v; }
    std::int32_t GetLong() override { return value; }

    // Fields default to check boxes, so SetChecked and IsSet work without further set-up.
    int type = FT_CHECK;
    int value = 0;
    int refreshes = 0;
    int number = 0;
    int element = 0;
    unsigned flags = 0;
};

class FakeCopy final : public NullFormCopy {
public:
    int GetFormIndex() override { return form; }
    int GetCopyNumber() override { return number; }
    int GetOrdinal() override { return ordinal; }
    CFormCopy* GetParentCopy() override { return parent; }
    // The link number is ignored; only the parent pointer is kept, which is what GetChildCopyCount
    // compares.
    void SetParentCopy(CFormCopy* p, int /*link*/) override { parent = p; }
    int TestFlag(unsigned mask) override { return (flags & mask) != 0; }
    void SetCopyFlag(unsigned mask, int on) override { flags = on ? flags | mask : flags & ~mask; }
    // Returns null for field numbers that addCopy did not create, so a caller can tell a missing
    // field from an unset one.
    CField* GetField(int n) override {
        auto it = fields.find(n);
        return it == fields.end() ? nullptr : &it->second;
    }
    // Only counts calls; no field values change.
    void Prepare() override { ++prepared; }
    // Fields not listed in groups report group 0.
    int GetOptionGroup(int n) override {
        auto it = groups.find(n);
        return it == groups.end() ? 0 : it->second;
    }
    // The choice of a group is the one set field among the group's fields.
    void SelectOption(int n) override {
        // Sets n to 1 and every other field of n's group to 0. For example, with groups {3:1,
        // 4:1}, SelectOption(4) leaves field 3 at 0 and field 4 at 1. The index operator creates a
        // field entry if it is missing.
        for (auto& [number, group] : groups) {
            if (group == GetOptionGroup(n))
                fields[number].value = number == n ? 1 : 0;
        }
    }

    int form = 0;
    int number = 0;
    int ordinal = 0;
    unsigned flags = 0;
    CFormCopy* parent = nullptr;
    std::map<int, FakeField> fields;
    // Only fields listed here take part in SelectOption.
    std::map<int, int> groups; // field number -> option group
    int prepared = 0;
};

class FakeFormManager final : public NullFormManager {
public:
    // Form kinds are numbered in the order they are added; field numbers per form from 1.
    int addForm(const std::string& name, std::vector<std::string> fieldNames = {}) {
        // Returns the new form's 1-based index, which is the number every other method takes.
        forms.push_back({name, std::move(fieldNames), {}});
        return int(forms.size());
    }
    // form must be an index returned by addForm. The copy number comes from a counter shared by
    // all forms, while the ordinal counts per form. In the override test the 1040 copy is number
    // 1, and the two W-2 copies are numbers 2 and 3 with ordinals 1 and 2.
    FakeCopy* addCopy(int form) {
        auto& list = forms[std::size_t(form - 1)].copies;
        auto copy = std::make_unique<FakeCopy>();
        copy->form = form;
        copy->number = nextNumber++;
        copy->ordinal = int(list.size()) + 1;
        for (std::size_t i = 0; i < forms[std::size_t(form - 1)].fields.size(); ++i)
            copy->fields[int(i) + 1].number = int(i) + 1;
        list.push_back(std::move(copy));
        return list.back().get();
    }

    // Matches names in any letter case and returns 0 when none matches.
    int FindForm(const char* name) override {
        for (std::size_t i = 0; i < forms.size(); ++i) {
            if (strcasecmp(forms[i].name.c_str(), name) == 0)
                return int(i) + 1;
        }
        return 0;
    }
    // Only element 0 is looked up, so any other element yields 0, as for an unknown form or name.
    int FindField(int form, const char* name, int element) override {
        if (form < 1 || form > int(forms.size()) || element != 0)
            return 0;
        const auto& names = forms[std::size_t(form - 1)].fields;
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (strcasecmp(names[i].c_str(), name) == 0)
                return int(i) + 1;
        }
        return 0;
    }
    // Looks up by copy number, whereas GetFormCopy looks up by ordinal within the form.
    CFormCopy* FindFormCopy(int form, int number) override {
        if (form < 1 || form > int(forms.size()))
            return nullptr;
        for (auto& c : forms[std::size_t(form - 1)].copies) {
            if (c->number == number)
                return c.get();
        }
        return nullptr;
    }
    CFormCopy* GetFormCopy(int form, int ordinal) override {
        if (form < 1 || form > int(forms.size()) || ordinal < 1)
            return nullptr;
        auto& list = forms[std::size_t(form - 1)].copies;
        return ordinal <= int(list.size()) ? list[std::size_t(ordinal - 1)].get() : nullptr;
    }
    int GetFormCount() override { return int(forms.size()); }
    int GetFieldCount(int form) override {
        return form >= 1 && form <= int(forms.size())
                   ? int(forms[std::size_t(form - 1)].fields.size())
                   : 0;
    }
    // snprintf truncates to size, and the return is the length actually written.
    int GetFieldName(char* buffer, int size, int form, int field) override {
        if (form < 1 || form > int(forms.size()) || field < 1 ||
            field > int(forms[std::size_t(form - 1)].fields.size()) || size < 1)
            return 0;
        std::snprintf(buffer, std::size_t(size), "%s",
                      forms[std::size_t(form - 1)].fields[std::size_t(field - 1)].c_str());
        return int(std::strlen(buffer));
    }
    int GetCopyCount(int form) override {
        return form >= 1 && form <= int(forms.size())
                   ? int(forms[std::size_t(form - 1)].copies.size())
                   : 0;
    }
    int GetFormName(char* buffer, int size, int form) override {
        if (form < 1 || form > int(forms.size()) || size < 1)
            return 0;
        std::snprintf(buffer, std::size_t(size), "%s", forms[std::size_t(form - 1)].name.c_str());
        return int(std::strlen(buffer));
    }
    // An unknown name yields an empty string and a return of 0.
    int GetFieldText(char* buffer, int size, const char* name) override {
        auto it = texts.find(name);
        std::snprintf(buffer, std::size_t(size), "%s", it == texts.end() ? "" : it->second.c_str());
        return int(std::strlen(buffer));
    }
    // A module-global field written by the code under test answers for its flag too.
    int GetFieldFlag(const char* name) override {
        if (auto g = globals.find(name); g != globals.end())
            return g->second.value != 0;
        auto it = flags.find(name);
        return it == flags.end() ? 0 : it->second;
    }
    CField* GetFieldByName(const char* name) override {
        auto it = globals.find(name);
        return it == globals.end() ? nullptr : &it->second;
    }
    // Counts the copies of childForm whose parent pointer is exactly parent.
    int GetChildCopyCount(CFormCopy* parent, int childForm) override {
        int n = 0;
        for (int k = 1; k <= GetCopyCount(childForm); ++k)
            n += GetFormCopy(childForm, k)->GetParentCopy() == parent ? 1 : 0;
        return n;
    }

    struct Form {
        std::string name;
        std::vector<std::string> fields;
        std::vector<std::unique_ptr<FakeCopy>> copies;
    };
    std::vector<Form> forms;
    // Starts at 1 and is shared by all forms, so copy numbers are unique within one manager.
    int nextNumber = 1;
    std::map<std::string, std::string> texts;
    std::map<std::string, int> flags;
    std::map<std::string, FakeField> globals;
};

// Positions are 1-based in the order add was called. Find matches codes exactly, case included. An
// out-of-range position gives an empty code, inactive, and a null manager.
class FakeModuleSet final : public qv::ModuleSet {
public:
    struct Module {
        std::string code;
        bool active = true;
        CFormManager* fm = nullptr;
    };
    void add(const std::string& code, bool active, CFormManager* fm) {
        modules.push_back({code, active, fm});
    }

    int Count() const override { return int(modules.size()); }
    int Find(const std::string& code) const override {
        for (std::size_t i = 0; i < modules.size(); ++i) {
            if (modules[i].code == code)
                return int(i) + 1;
        }
        return 0;
    }
    std::string Code(int p) const override { return valid(p) ? at(p).code : std::string(); }
    bool IsActive(int p) const override { return valid(p) && at(p).active; }
    CFormManager* FormManager(int p) const override { return valid(p) ? at(p).fm : nullptr; }
    // No fake has a data file, so this is null for every position.
    CDataFile* DataFile(int) const override { return nullptr; }
    // The code doubles as the title.
    std::string Title(int p) const override { return Code(p); }

    std::vector<Module> modules;

private:
    bool valid(int p) const { return p >= 1 && p <= int(modules.size()); }
    const Module& at(int p) const { return modules[std::size_t(p - 1)]; }
};
