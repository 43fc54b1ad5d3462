/*
 * Tests FormCreation's table of allowed child/parent form kinds, root and child copy creation,
 * copy deletion, and FormSetup::SetUpFormRec. SetUpFormRec turns a "FORM,COPY" spec into the
 * CopyContext a view should move to. The fixture loads the reference modules and makes one root
 * W-2 that child copies hang from. Specs tried include CURRENTCOPY, NEWCOPY, FIRSTCOPY, REVIEWCOPY
 * and copy numbers. When a copy limit is hit, the code warns through a message box and falls back
 * to the first copy; when a copy cannot be made, it leaves the view unchanged.
 */
#include "fakemodules.h"
#include "platform/messagebox.h"
#include "referencereturn.h"
#include "script/formcreation.h"
#include "testenv.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace {

// Every child kind against every parent kind: exactly the 37 pairs of the table are allowed.
TEST(FormCreationRules, ChildParentPairs) {
    // Summing the set sizes gives 37 (9+7+1+2+2+4+1+1+1+1+1+1+1+1+1+1+1+1). Each listed parent
    // also appears in parents below, so the counted pairs must total 37.
    const std::map<std::string, std::set<std::string>> allowed = {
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
    // USF1040 and USDDEP are no child's parent, so every pair with them must be refused.
    const char* parents[] = {"USDPARTK1",   "USD1099R", "USSCHCSTEMP", "USDSCORPK1", "USDW2",
                             "USWDEPR",     "USF4562",  "USSCHA",      "USSCHEP1",   "USSCHC",
                             "USDRRB1099R", "USF2106",  "USF4835",     "USF8814",    "USSCHF",
                             "USF1040",     "USDDEP"};
    int pairs = 0;
    for (const auto& [child, own] : allowed) {
        for (const char* parent : parents) {
            const bool want = own.count(parent) != 0;
            pairs += want;
            EXPECT_EQ(want, FormCreation::IsAllowedPair(child, parent))
                << child << " under " << parent;
        }
        // USSCHC is no key of the table, so it is refused under each child kind tried.
        EXPECT_FALSE(FormCreation::IsAllowedPair("USSCHC", child)) << "USSCHC is no child";
    }
    EXPECT_EQ(37, pairs);
    // Mixed-case names match the same table entry.
    EXPECT_TRUE(FormCreation::IsAllowedPair("usf4562", "usSchF")); // compared upper-case
}

class FormCreationTest : public ReferenceReturnTest {
protected:
    void SetUp() override {
        loadModules();
        w2Form = form("USDW2");
        w2 = FormCreation::CreateRootForm(fed, w2Form);
        ASSERT_NE(nullptr, w2);
    }
    // A context for the fixture's W-2 copy, with 1 as the first member as in every context these
    // tests build.
    CopyContext onW2() const {
        return {1, std::uint16_t(w2Form), std::uint16_t(w2->GetCopyNumber())};
    }
    // Runs SetUpFormRec for a question holding only the spec and returns the view as the call left
    // it. A false return fails the test, naming the spec.
    CopyContext setUp(const std::string& formField, CopyContext view) {
        Question q;
        q.form = formField;
        EXPECT_TRUE(FormSetup(*set).SetUpFormRec(q, view)) << formField;
        return view;
    }

    int w2Form = 0;
    CFormCopy* w2 = nullptr;
};

TEST_F(FormCreationTest, RootAndChildCopiesFollowTheKinds) {
    // USDW2C is only ever a child, and form 0 is no form, so neither makes a root copy and the W-2
    // count stays 1.
    EXPECT_EQ(nullptr, FormCreation::CreateRootForm(fed, form("USDW2C")));
    EXPECT_EQ(nullptr, FormCreation::CreateRootForm(fed, 0));
    EXPECT_EQ(1, fed->GetCopyCount(w2Form));

    const int continuation = form("USDW2C");
    // Refused here: a third argument of 0, a null parent, and a 1040 parent, which the table does
    // not pair with USDW2C. None of these attempts marks the W-2 changed.
    EXPECT_EQ(nullptr, FormCreation::CreateChildForm(fed, w2, 0, continuation));
    EXPECT_EQ(nullptr, FormCreation::CreateChildForm(fed, nullptr, 1, continuation));
    EXPECT_EQ(nullptr, FormCreation::CreateChildForm(fed, copy("USF1040", 1), 1, continuation));
    EXPECT_EQ(0, w2->TestFlag(CF_CHANGED));
    CFormCopy* child = FormCreation::CreateChildForm(fed, w2, 1, continuation);
    ASSERT_NE(nullptr, child);
    EXPECT_EQ(w2, child->GetParentCopy());
    // A successful child copy marks its parent user-modified and as having entries.
    EXPECT_NE(0, w2->TestFlag(CF_USERMODIFIED));
    EXPECT_NE(0, w2->TestFlag(CF_HASENTRIES));
}

// CURRENTCOPY under a parent without a child of the kind makes one, then keeps using it;
// FIRSTCOPY is the form's first copy whichever parent the view is on.
TEST_F(FormCreationTest, ChildCurrentCopyAndFirstCopy) {
    const int continuation = form("USDW2C");
    const CopyContext made = setUp("USDW2C,CURRENTCOPY", onW2());
    EXPECT_EQ(continuation, made.form);
    ASSERT_EQ(1, fed->GetChildCopyCount(w2, continuation));
    EXPECT_EQ(fed->GetChildCopy(w2, continuation, 1)->GetCopyNumber(), made.copy);
    // A second CURRENTCOPY finds the child made by the first, so the child count stays 1.
    EXPECT_EQ(made.copy, setUp("USDW2C,CURRENTCOPY", onW2()).copy);
    EXPECT_EQ(1, fed->GetChildCopyCount(w2, continuation));

    CFormCopy* second = FormCreation::CreateRootForm(fed, w2Form);
    ASSERT_NE(nullptr, second);
    const CopyContext onSecond{1, std::uint16_t(w2Form), std::uint16_t(second->GetCopyNumber())};
    const CopyContext secondChild = setUp("USDW2C,NEWCOPY", onSecond);
    EXPECT_NE(made.copy, secondChild.copy);
    // FIRSTCOPY returns the first W-2's child even though the view is on the second W-2.
    EXPECT_EQ(made.copy, setUp("USDW2C,FIRSTCOPY", onSecond).copy);
}

TEST_F(FormCreationTest, ChildCopiesUpToTheLimitThenTheFirstWithAMessage) {
    const int continuation = form("USDW2C");
    std::vector<int> made;
    for (int i = 0; i < 5; ++i) {
        const CopyContext view = setUp("USDW2C,NEWCOPY", onW2());
        EXPECT_EQ(continuation, view.form);
        made.push_back(view.copy);
    }
    EXPECT_EQ(5, fed->GetChildCopyCount(w2, continuation));
    // The expected box is queued before the call that shows it.
    qvtest::expectBox(FormSetup::copyLimitMessage(), pf::IDOK, pf::MB_OK | pf::MB_ICONWARNING);
    // The sixth request hits the limit of five: it warns, makes nothing and returns the first
    // child. Lower case is accepted.
    const CopyContext limited = setUp("usdw2c,newcopy", onW2());
    EXPECT_EQ(made.front(), limited.copy);
    EXPECT_EQ(5, fed->GetChildCopyCount(w2, continuation));
    EXPECT_EQ(made.front(), setUp("USDW2C,1", onW2()).copy);
}

TEST_F(FormCreationTest, RootCopyRules) {
    const int f1040 = form("USF1040");
    const int first1040 = copy("USF1040", 1)->GetCopyNumber();
    // USF1040 allows one copy and it exists, so NEWCOPY, FIRSTCOPY and REVIEWCOPY all resolve to
    // it.
    const CopyContext cases[] = {
        setUp("USF1040,NEWCOPY", onW2()), // one copy allowed, and it exists
        setUp("USF1040,FIRSTCOPY", {}),
        setUp("USF1040,REVIEWCOPY", {}),
    };
    for (const CopyContext& c : cases)
        EXPECT_EQ((CopyContext{1, std::uint16_t(f1040), std::uint16_t(first1040)}), c);

    EXPECT_EQ(CopyContext(), setUp("", onW2()));
    // An empty spec gives a default context; an unknown form keeps only the leading 1 and zeros
    // the rest.
    EXPECT_EQ((CopyContext{1, 0, 0}), setUp("USNOSUCH,1", onW2()));
    EXPECT_EQ(onW2(), setUp("USDW2", onW2())); // CURRENTCOPY keeps the view's copy

    // Copy 2 is made on first request and reused on the second.
    const CopyContext second = setUp("USDW2,2", onW2()); // no second copy yet: made
    EXPECT_EQ(2, fed->GetCopyCount(w2Form));
    EXPECT_EQ(fed->GetFormCopy(w2Form, 2)->GetCopyNumber(), second.copy);
    EXPECT_EQ(second.copy, setUp("USDW2,2", onW2()).copy);

    // A dependent while the view is on a W-2: an unrelated form of the same module.
    const int dependents = form("USDDEP");
    const CopyContext dep = setUp("USDDEP,NEWCOPY", onW2());
    EXPECT_EQ(dependents, dep.form);
    EXPECT_EQ(1, fed->GetCopyCount(dependents));
    const CopyContext pending{1, std::uint16_t(dependents), 77};
    Question q;
    q.form = "USDDEP,CURRENTCOPY";
    CopyContext view = onW2();
    // Given a pending context for the same form, CURRENTCOPY takes its copy 77. Without one, the
    // view stays on the W-2.
    ASSERT_TRUE(FormSetup(*set).SetUpFormRec(q, view, &pending));
    EXPECT_EQ(77, view.copy);
    view = onW2();
    ASSERT_TRUE(FormSetup(*set).SetUpFormRec(q, view));
    EXPECT_EQ(onW2(), view);

    // Fills W-2 copies up to the maximum so that NEWCOPY must warn and fall back to the first
    // copy. Only this one box is shown in the test.
    while (fed->GetCopyCount(w2Form) < fed->GetMaxCopies(w2Form))
        ASSERT_NE(nullptr, fed->AddFormCopy(w2Form, 1, 0));
    qvtest::expectBox(FormSetup::copyLimitMessage(), pf::IDOK);
    EXPECT_EQ(w2->GetCopyNumber(), setUp("USDW2,NEWCOPY", {}).copy);
    EXPECT_EQ(1u, qvtest::shownBoxes().size());
}

TEST_F(FormCreationTest, AQuestionsOwnContextGetsACopyWhenItsCopyIsGone) {
    Question q;
    // Copy 0 names no existing copy, so setup makes a second W-2 and points the view at it.
    q.copyContext = {1, std::uint16_t(w2Form), 0};
    CopyContext view;
    ASSERT_TRUE(FormSetup(*set).SetUpFormRec(q, view));
    EXPECT_EQ(w2Form, view.form);
    EXPECT_EQ(2, fed->GetCopyCount(w2Form));
    EXPECT_EQ(fed->GetFormCopy(w2Form, 2)->GetCopyNumber(), view.copy);
}

TEST_F(FormCreationTest, DeletingACopyRemovesItsDetails) {
    const int number = w2->GetCopyNumber();
    char own[64], other[64];
    // For copy 1 the own keys are "DL_FEDERAL_USDW2_001_WAGES" and "DN_FEDERAL_USDW2_001". The
    // neighbour "DL_FEDERAL_USDW2_002" must survive deletion.
    std::snprintf(own, sizeof own, "DL_FEDERAL_USDW2_%03d", number);
    std::snprintf(other, sizeof other, "DL_FEDERAL_USDW2_%03d", number + 1);
    returnFile.Put(std::string(own) + "_WAGES", "x", 1);
    returnFile.Put(std::string("DN") + (own + 2), "x", 1);
    returnFile.Put(other, "x", 1);
    const CopyContext context = onW2();
    ASSERT_TRUE(FormCreation::DeleteCopy(*set, &returnFile, context));
    EXPECT_EQ(nullptr, fed->FindFormCopy(w2Form, number));
    EXPECT_EQ(0, returnFile.Exists(std::string(own) + "_WAGES"));
    EXPECT_EQ(0, returnFile.Exists(std::string("DN") + (own + 2)));
    EXPECT_EQ(1, returnFile.Exists(other));
    // Deleting the same copy again fails because it is already gone.
    EXPECT_FALSE(FormCreation::DeleteCopy(*set, &returnFile, context));
}

TEST(FormSetupFailure, ACopyThatCannotBeMadeLeavesTheViewAsItWas) {
    FakeFormManager fm; // makes no copies
    fm.addForm("USDDEP");
    FakeModuleSet modules;
    modules.add("FEDERAL", true, &fm);
    Question q;
    q.form = "USDDEP,3";
    CopyContext view{1, 1, 5};
    // The fake manager makes no copies, so copy 3 cannot be made: a box is shown and the view
    // stays {1,1,5}.
    qvtest::expectBox("Unable to create and open form FEDERAL ", pf::IDOK);
    EXPECT_FALSE(FormSetup(modules).SetUpFormRec(q, view));
    EXPECT_EQ((CopyContext{1, 1, 5}), view);
}

} // namespace
