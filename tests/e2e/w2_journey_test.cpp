// The W-2 pages of a joint return clicked through the real program: whose W-2 it is goes into
// the form's spouse box, "Another W-2?" loops back to a new one and deletes the one it shows,
// the glue page before the list is passed without being shown, and Continue walks on to the
// W-2s after one reopened from the list.
#include "referencejourney.h"

#include "html/bound/taxcopylistformcontrol.h"
#include "modules/modulelist.h"
#include "modules/taxmodule.h"

#include <quorva/field.h>
#include <quorva/formcopy.h>
#include <quorva/formmanager.h>

#include <gtest/gtest.h>

namespace {

class W2Journey : public ReferenceJourney {
protected:
    CFormManager* fed() const { return app->modules().federal()->formManager(); }
    int w2Form() const { return fed()->FindForm("USDW2"); }
    CField* w2Field(int ordinal, const char* name) const {
        CFormCopy* copy = fed()->GetFormCopy(w2Form(), ordinal);
        return copy ? copy->GetField(fed()->FindField(w2Form(), name, 0)) : nullptr;
    }
    std::string employer(int ordinal) const {
        char buffer[64] = {};
        if (CField* f = w2Field(ordinal, "EMPLOYER"))
            f->GetText(buffer, sizeof buffer);
        return buffer;
    }
    // The W-2 the interview works on, by its place among the W-2s.
    int shownOrdinal() const {
        const CopyContext context = app->interview()->flow().copyContext();
        CFormCopy* copy =
            context.form == w2Form() ? fed()->FindFormCopy(w2Form(), context.copy) : nullptr;
        return copy ? copy->GetOrdinal() : 0;
    }
    // One W-2 from its employer page to "Another W-2?".
    void enterW2(const char* name, const char* wages, bool spouses) {
        type("USDW2.EMPLOYER", name);
        next("IV_USSTEP3_W2WHOSE");
        if (spouses)
            tick("USDW2.SPOUSE");
        next("IV_USSTEP3_W2AMOUNTS");
        type("USDW2.WAGES", wages);
        next("IV_USSTEP3_W2STATE");
        next("IV_USSTEP3_W2MORE");
    }
    void marryJointly() {
        CFormCopy* f1040 = fed()->GetFormCopy(fed()->FindForm("USF1040"), 1);
        CField* status = f1040->GetField(fed()->FindField(fed()->FindForm("USF1040"), "FS", 0));
        status->SetChoice(1);
        status->SetFlag(FF_HASVALUE | FF_ENTERED, 1);
        status->Refresh();
        CField* name = f1040->GetField(fed()->FindField(fed()->FindForm("USF1040"), "SPFNAME", 0));
        name->SetText("Dana");
        name->Refresh();
    }
};

TEST_F(W2Journey, JointW2sAskWhoseLoopDeleteAndWalkOnThroughTheNextCopies) {
    start();
    ASSERT_FALSE(HasFatalFailure());
    marryJointly();
    app->seams().openInterview("IV_USStep3", "NewWages");
    expectAt("IV_USSTEP3_NEWWAGES");
    button("IV_USStep3_W2New");
    expectAt("IV_USSTEP3_W2NEW");
    enterW2("Acme Tools", "20000", true);
    button("IV_USStep3_W2New"); // "Yes, enter another W-2"
    expectAt("IV_USSTEP3_W2NEW");
    enterW2("Bolt Supply", "40000", false);
    button("IV_USStep3_W2New");
    enterW2("Typo Trading", "1", false);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(3, fed()->GetCopyCount(w2Form()));
    EXPECT_EQ(3, shownOrdinal());

    // Delete on "Another W-2?" takes the W-2 it shows; the list follows, past the glue page.
    qvtest::expectBox("Are you sure you want to delete this copy?", pf::IDYES);
    button("IDC_DELETEFORM");
    expectAt("IV_USSTEP3_REVIEWWAGES");
    ASSERT_EQ(2, fed()->GetCopyCount(w2Form()));
    EXPECT_EQ("Acme Tools", employer(1));
    EXPECT_EQ("Bolt Supply", employer(2));
    EXPECT_NE(0, w2Field(1, "SPOUSE")->IsSet());
    EXPECT_EQ(0, w2Field(2, "SPOUSE")->IsSet());
    EXPECT_EQ(6'000'000, fed()->GetFieldValue("FedAGI"));

    // Reopening the first W-2 from the list: after its last page comes the second one's.
    CTaxCopyListFormControl* list = nullptr;
    for (CFormControl* c : page()->document().controls())
        if (auto* l = dynamic_cast<CTaxCopyListFormControl*>(c))
            list = l;
    ASSERT_NE(nullptr, list);
    ASSERT_TRUE(list->selectCopy(fed()->GetFormCopy(w2Form(), 1)->GetCopyNumber()));
    button("ReviewForm");
    expectAt("IV_USSTEP3_W2EMP");
    EXPECT_EQ(1, shownOrdinal());
    next("IV_USSTEP3_W2WHOSE");
    next("IV_USSTEP3_W2AMOUNTS");
    next("IV_USSTEP3_W2STATE");
    next("IV_USSTEP3_W2EMP");
    EXPECT_EQ(2, shownOrdinal());
    next("IV_USSTEP3_W2WHOSE");
    EXPECT_EQ(2, shownOrdinal());
    next("IV_USSTEP3_W2AMOUNTS");
    next("IV_USSTEP3_W2STATE");
    next("IV_USSTEP3_W2MORE");
    EXPECT_EQ(2, shownOrdinal());
    next("IV_USSTEP3_REVIEWWAGES");
    EXPECT_EQ(2, fed()->GetCopyCount(w2Form()));
}

} // namespace
