// Where the filing pages send a return on paper: the page as the interview shows it, with the
// return's values, names the service centre of the state the taxpayer lives in, and the state
// pages name their own revenue departments' boxes for returns with and without a payment.
#include "html/parser/pagepreprocessor.h"
#include "platform/profile.h"
#include "referencereturn.h"
#include "script/interviewengine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class FilingAddresses : public ReferenceReturnTest {
protected:
    void SetUp() override {
        pf::Profile::app().writeString("Modules", "NH", "1");
        loadModules();
        for (const char* state : {"IL", "NH"})
            modules.FindByName(state)->SetActive(true);
        engine = std::make_unique<InterviewEngine>(*set);
    }
    // The text of SCRIPT_QUESTION after its directives are resolved against the return.
    std::string page(const std::string& fullName) {
        EXPECT_TRUE(engine->LoadScript(fullName)) << fullName;
        Question* q = engine->currentQuestion();
        if (!q)
            return {};
        PagePreprocessor preprocessor;
        preprocessor.setModules(set.get());
        std::string out;
        preprocessor.Preprocess(out, q->text);
        return out;
    }

    std::unique_ptr<InterviewEngine> engine;
};

TEST_F(FilingAddresses, EachPageNamesTheOfficeOfTheTaxpayersState) {
    struct Case {
        const char* livesIn; // the federal check field ticked, or null
        const char* page;
        std::vector<const char*> shown;
        std::vector<const char*> notShown;
    };
    const Case cases[] = {
        {"LIVESINIL",
         "IV_USStep6_Paper",
         {"For Illinois:<BR><B>Internal Revenue Service Center<BR>Kansas City, MO 64999-0002"},
         {"Andover", "For New Hampshire"}},
        {"LIVESINNH",
         "IV_USStep6_Paper",
         {"For New Hampshire:<BR><B>Internal Revenue Service Center<BR>Andover, MA 05501-0002"},
         {"Kansas City", "For Illinois"}},
        {nullptr,
         "IV_ILPaper_Step1",
         {"payment, mail your return to:<BR><B>Illinois Department of Revenue<BR>PO Box "
          "19027<BR>Springfield, IL 62794-9027",
          "nothing to pay, go to:<BR><B>Illinois Department of Revenue<BR>PO Box "
          "19041<BR>Springfield, IL 62794-9041",
          "April 15, 2003", "\"Illinois Department of Revenue\""},
         {}},
        {nullptr,
         "IV_NHPaper_Step1",
         {"payment, mail your return to:<BR><B>NH Department of Revenue Administration<BR>PO "
          "Box 637<BR>Concord, NH 03302-0637",
          "All other returns go to:<BR><B>NH Department of Revenue Administration<BR>PO Box "
          "2072<BR>Concord, NH 03302-2072",
          "April 15, 2003", "\"State of New Hampshire\"", "$2,400, or $4,800 on a joint return"},
         {}},
        {nullptr,
         "IV_USStep6_FedNHOptions",
         {"PO Box 637, Concord, NH 03302-0637 with a payment",
          "PO Box 2072, Concord, NH 03302-2072 without one"},
         {}},
        // New Hampshire taxes interest and dividends only.
        {nullptr,
         "IV_USInterview_Step4NH",
         {"does not tax wages", "above $2,400 ($4,800 on a joint return) at 5%"},
         {"state income tax"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        for (const char* state : {"LIVESINIL", "LIVESINNH"}) {
            CField* f = field("USFINTERVIEW", 1, state);
            ASSERT_NE(nullptr, f);
            f->SetChecked(c.livesIn && std::string(c.livesIn) == state ? 1 : 0);
            f->Refresh();
        }
        const std::string text = page(c.page);
        for (const char* part : c.shown)
            EXPECT_NE(std::string::npos, text.find(part)) << part << "\n" << text;
        for (const char* part : c.notShown)
            EXPECT_EQ(std::string::npos, text.find(part)) << part << "\n" << text;
    }
}

} // namespace
