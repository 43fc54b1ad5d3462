// "Why this amount?": what the federal module records about its lines, read through the
// optional ExplainFieldCalculation export the way the program reads it.
#include "moduletest.h"

#include <quorva/calctrace.h>

#include <string>
#include <vector>

namespace {

constexpr std::int64_t D(double dollars) {
    return std::int64_t(dollars * 100 + 0.5);
}

class CalcTraceTest : public TaxModuleTest {
protected:
    struct Trace {
        int count = -1;
        std::string formula, rule;
        std::vector<QvTraceInput> inputs;
    };
    void SetUp() override {
        loadFederalAndIllinois();
        pf::Library* lib = library("FEDCALC.so");
        ASSERT_NE(lib, nullptr);
        m_explain =
            reinterpret_cast<ExplainFieldCalculationProc>(lib->resolve("ExplainFieldCalculation"));
        ASSERT_NE(m_explain, nullptr);
    }
    Trace explain(CFormManager* fm, const char* form, int ordinal, const char* name) {
        Trace t;
        const int f = fm->FindForm(form);
        CFormCopy* copy = fm->GetFormCopy(f, ordinal);
        char formula[128] = "", rule[512] = "";
        t.inputs.resize(8);
        t.count = m_explain(fm, copy, fm->FindField(f, name, 0), formula, int(sizeof formula), rule,
                            int(sizeof rule), t.inputs.data(), int(t.inputs.size()));
        t.formula = formula;
        t.rule = rule;
        t.inputs.resize(std::size_t(std::max(0, std::min(t.count, 8))));
        return t;
    }
    void w2(std::int64_t wages) { enterMoney(field(newCopy(fed, "USDW2"), "WAGES"), wages); }
    int fieldNumber(const char* form, const char* name) {
        return fed->FindField(fed->FindForm(form), name, 0);
    }

    ExplainFieldCalculationProc m_explain = nullptr;
};

// Line 42 goes back to line 41 and the Tax Table row or rate schedule that taxed it; line 7
// back to box 1 of each W-2, which are typed.
TEST_F(CalcTraceTest, TaxLineExplainsItsTableRowAndWagesTheirW2s) {
    w2(D(30000));
    w2(D(9950));
    const Trace wages = explain(fed, "USF1040", 1, "L7");
    ASSERT_EQ(wages.count, 2);
    EXPECT_EQ(wages.formula, "{0} + {1}");
    EXPECT_EQ(wages.inputs[0].form, fed->FindForm("USDW2"));
    EXPECT_EQ(wages.inputs[0].field, fieldNumber("USDW2", "WAGES"));
    EXPECT_EQ(wages.inputs[0].value, D(30000));
    EXPECT_EQ(wages.inputs[1].value, D(9950));
    EXPECT_EQ(wages.inputs[1].entered, 1);
    EXPECT_EQ(explain(fed, "USDW2", 1, "WAGES").count, -1);

    // 39,950 - 4,700 - 3,000 = 32,250.
    const Trace tax = explain(fed, "USF1040", 1, "L42");
    ASSERT_EQ(tax.count, 1);
    EXPECT_EQ(tax.formula, "tax on {0}");
    EXPECT_EQ(tax.inputs[0].field, fieldNumber("USF1040", "L41"));
    EXPECT_EQ(tax.inputs[0].value, D(32250));
    EXPECT_EQ(tax.inputs[0].entered, 0);
    EXPECT_EQ(tax.rule, "Line 42: tax on line 41 from the Tax Table. Tax Table row: at least "
                        "32,250 but less than 32,300, Single column.");
}

// A line another form repeats from the 1040 (the tax summary's, Form 1040EZ's) goes back to
// the 1040 line it shows.
TEST_F(CalcTraceTest, RepeatedLinesGoBackToTheir1040Line) {
    w2(D(30000));
    newCopy(fed, "FEDERALSummary");
    newCopy(fed, "USF1040EZ");
    const struct {
        const char* form;
        const char* line;
        const char* from;
    } cases[] = {{"FEDERALSummary", "TAX", "L61"}, {"USF1040EZ", "L10", "L42"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        const Trace repeated = explain(fed, c.form, 1, c.line);
        ASSERT_EQ(repeated.count, 1);
        EXPECT_EQ(repeated.formula, "{0}");
        EXPECT_EQ(repeated.inputs[0].form, fed->FindForm("USF1040"));
        EXPECT_EQ(repeated.inputs[0].field, fieldNumber("USF1040", c.from));
        const std::int64_t shown = field(fed, "USF1040", 1, c.from)->GetMoney();
        EXPECT_NE(shown, 0);
        EXPECT_EQ(repeated.inputs[0].value, shown);
    }
}

// The row named follows the table's edges: $25 rows below 3,000, $50 rows to 100,000, the
// rate schedules from there.
TEST_F(CalcTraceTest, TableRowAtTheEdges) {
    const struct {
        std::int64_t wages; // single: line 41 is wages less 7,700
        const char* row;
    } rows[] = {
        {D(10699), "at least 2,975 but less than 3,000"},
        {D(10700), "at least 3,000 but less than 3,050"},
        {D(107699), "at least 99,950 but less than 100,000"},
        {D(107700), "Tax Rate Schedule X (Single)."},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.row);
        TearDown();
        SetUp();
        w2(r.wages);
        const Trace tax = explain(fed, "USF1040", 1, "L42");
        EXPECT_NE(tax.rule.find(r.row), std::string::npos) << tax.rule;
    }
}

// A line the user typed over keeps the module's record; texts are cut to the caller's buffer;
// a module built before the export (the Illinois one) has no symbol to resolve.
TEST_F(CalcTraceTest, OverriddenLinesShortBuffersAndModulesWithoutTheExport) {
    w2(D(40000));
    CField* line7 = field(fed, "USF1040", 1, "L7");
    line7->SetMoney(D(1));
    line7->SetFlag(FF_OVERRIDDEN | FF_HASVALUE, 1);
    line7->Refresh();
    fed->RecalculateAll();
    const Trace wages = explain(fed, "USF1040", 1, "L7");
    ASSERT_EQ(wages.count, 1);
    EXPECT_EQ(wages.inputs[0].value, D(40000));
    EXPECT_EQ(explain(fed, "USF1040", 1, "L22").inputs[0].value, D(1));

    const int f = fed->FindForm("USF1040");
    char formula[4] = "", rule[6] = "";
    EXPECT_EQ(m_explain(fed, fed->GetFormCopy(f, 1), fed->FindField(f, "L42", 0), formula,
                        int(sizeof formula), rule, int(sizeof rule), nullptr, 0),
              1);
    EXPECT_EQ(std::string(formula), "tax");
    EXPECT_EQ(std::string(rule), "Line ");

    pf::Library* illinois = library("ILCALC.so");
    ASSERT_NE(illinois, nullptr);
    EXPECT_EQ(illinois->resolve("ExplainFieldCalculation"), nullptr);
}

} // namespace
