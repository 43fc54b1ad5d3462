/*
 * Builds a loaded return for the page tests. SetUp marks IL in the application profile, wires a
 * details store and an in-memory return file into the module list, loads the modules and keeps the
 * federal form manager in fed. The lookup helpers find forms and fields by name through fed, so
 * they depend on SetUp having passed. enter and enterMoney set a value on a field, flag it as
 * entered and mark its copy changed, as a user edit would.
 */
#pragma once

#include "fields/detailsstorehost.h"
#include "modules/modulelist.h"
#include "modules/taxmodule.h"
#include "platform/profile.h"
#include "script/modulelistset.h"
#include "storage/memdatafile.h"

#include <quorva/field.h>
#include <quorva/formcopy.h>
#include <quorva/formmanager.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

// A return on the reference modules (federal, with Illinois registered but inactive) for the
// pages that read and edit it.
class PageReturnTest : public ::testing::Test {
protected:
    void SetUp() override {
        pf::Profile::app().writeString("Modules", "IL", "1");
        store = std::make_unique<CDetailsStoreHost>(modules, returnFile);
        modules.setDetailsStore(store.get());
        modules.setReturnFile(&returnFile);
        // An ASSERT in SetUp only leaves SetUp, so a failed load leaves fed null for every helper.
        ASSERT_EQ(1, modules.LoadModules());
        set = std::make_unique<qv::ModuleListSet>(modules);
        fed = modules.federal()->formManager();
        ASSERT_NE(nullptr, fed);
    }
    void TearDown() override { modules.UnloadAll(); }

    int form(const char* name) { return fed->FindForm(name); }
    CFormCopy* copy(const char* formName, int ordinal) {
        return fed->GetFormCopy(form(formName), ordinal);
    }
    CFormCopy* addCopy(const char* formName) { return fed->AddFormCopy(form(formName), 1, 0); }
    // Returns nullptr when the copy is missing, so the three-argument overload passes a missing
    // copy on as nullptr, which enter and enterMoney then stop at by ASSERT.
    CField* field(CFormCopy* c, const char* fieldName) {
        return c ? c->GetField(fed->FindField(c->GetFormIndex(), fieldName, 0)) : nullptr;
    }
    CField* field(const char* formName, int ordinal, const char* fieldName) {
        return field(copy(formName, ordinal), fieldName);
    }
    // As if the user had entered it.
    void enter(CField* f, const std::string& text) {
        ASSERT_NE(nullptr, f);
        f->SetText(text.c_str());
        f->SetFlag(FF_HASVALUE | FF_ENTERED, 1);
        f->GetCopy()->SetCopyFlag(CF_CHANGED, 1);
        f->Refresh();
    }
    // Takes cents: 500000 is shown as $5,000.00 in the preprocessor tests.
    void enterMoney(CField* f, std::int64_t cents) {
        ASSERT_NE(nullptr, f);
        f->SetMoney(cents);
        f->SetFlag(FF_HASVALUE | FF_ENTERED, 1);
        f->GetCopy()->SetCopyFlag(CF_CHANGED, 1);
        f->Refresh();
    }

    // Members are destroyed in reverse order of declaration, so set and store go before the
    // modules and return file they were built on; keep this order.
    CMemDataFile returnFile;
    CModuleList modules;
    std::unique_ptr<CDetailsStoreHost> store;
    std::unique_ptr<qv::ModuleListSet> set;
    CFormManager* fed = nullptr;
};
