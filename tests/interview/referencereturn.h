/*
 * Sets up a small return on the federal and Illinois modules. loadModules turns IL on in the
 * profile, wires a details store and an in-memory return file into the module list, loads the
 * modules, and builds the ModuleListSet that the interview engine takes. The lookup helpers work
 * by name through the federal form manager, so loadModules must run first.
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

#include <memory>
#include <string>

// A small return on the reference modules: the federal module and Illinois (registered and
// loaded from the test's program directory), seen through the interview's module set.
class ReferenceReturnTest : public ::testing::Test {
protected:
    void loadModules() {
        // IL is switched on before LoadModules, so the Illinois module is among those loaded.
        pf::Profile::app().writeString("Modules", "IL", "1");
        // The store is built on modules and returnFile, which are declared before it, so it is
        // destroyed first.
        store = std::make_unique<CDetailsStoreHost>(modules, returnFile);
        modules.setDetailsStore(store.get());
        modules.setReturnFile(&returnFile);
        ASSERT_EQ(1, modules.LoadModules());
        set = std::make_unique<qv::ModuleListSet>(modules);
        fed = modules.federal()->formManager();
        ASSERT_NE(nullptr, fed);
    }
    // Modules are unloaded here, before the members are destroyed.
    void TearDown() override { modules.UnloadAll(); }

    int form(const char* name) { return fed->FindForm(name); }
    CFormCopy* copy(const char* formName, int ordinal) {
        return fed->GetFormCopy(form(formName), ordinal);
    }
    // Returns null when no copy of that ordinal exists; the field is taken at element 0.
    CField* field(const char* formName, int ordinal, const char* fieldName) {
        CFormCopy* c = copy(formName, ordinal);
        return c ? c->GetField(fed->FindField(form(formName), fieldName, 0)) : nullptr;
    }
    void check(const char* formName, int ordinal, const char* fieldName) {
        CField* f = field(formName, ordinal, fieldName);
        ASSERT_NE(nullptr, f) << formName << "." << fieldName;
        f->SetChecked(1);
        f->Refresh();
    }

    CMemDataFile returnFile;
    CModuleList modules;
    std::unique_ptr<CDetailsStoreHost> store;
    std::unique_ptr<qv::ModuleListSet> set;
    CFormManager* fed = nullptr;
};
