/*
 * Runs the form view inside the whole application and tests the form toolbar on its own. The first
 * test starts the application, shows Form 1040, opens and closes a W-2 through the form view host,
 * and follows the history list and the command table. The refund test gives a toolbar a message
 * target that answers only the module request, then changes a money field so the return owes. The
 * last test compares the pixels of a disabled button's icon with those of the enabled icon.
 */
#include "formviewtestsupport.h"

#include "app/frame/mainframe.h"
#include "app/frame/taxapp.h"
#include "app/hosts/formviewhost.h"
#include "core/historylist.h"
#include "core/money.h"
#include "views/formsview.h"
#include "views/formtoolbar.h"
#include "views/refundindicator.h"

#include <QToolButton>

namespace {

using namespace fvtest;
using qv::CTaxApp;

TEST(FormViewInTheMainWindow, ShowsForm1040WithItsToolbarAndEditCommands) {
    CTaxApp app;
    // Everything below needs InitInstance to succeed.
    ASSERT_TRUE(app.InitInstance(CTaxApp::parseArguments(QStringList{"quorva02"})));
    QApplication::processEvents();
    qv::FormViewHost* forms = app.forms();
    forms->ShowDefaultForm();
    QApplication::processEvents();
    ASSERT_NE(nullptr, forms->view());
    EXPECT_EQ(forms->view(), app.mainFrame()->mainView());
    CFormManager* fm = app.modules().federal()->formManager();
    const qv::FieldRef ref = forms->view()->fieldRef();
    EXPECT_EQ(fm->FindForm("USF1040"), ref.form);
    EXPECT_EQ(1, ref.copy);
    EXPECT_EQ("Federal Form 1040", forms->toolbar()->caption().toStdString());
    EXPECT_TRUE(forms->toolbar()->isVisible());
    // The first box holds the editor: Paste is on, Copy needs a selection.
    qv::CommandTable& commands = app.mainFrame()->commands();
    EXPECT_TRUE(commands.isEnabled(57637));
    // The interview's home page came first, then Form 1040.
    ASSERT_EQ(2u, app.history().size());
    // The entry follows the box with the focus.
    qv::FieldRef visited = ref;
    // The history records the field number of the box that holds the focus, not field 0.
    visited.field = std::uint16_t(forms->view()->page()->currentField()->GetFieldNumber());
    EXPECT_EQ(visited, app.history().at(1).ref);

    // A W-2 copy 0 is made and shown; the history records the visit.
    const int w2 = fm->FindForm("USDW2");
    const int before = fm->GetCopyCount(w2);
    // Copy number 0 in the reference asks for a new W-2 copy, so the copy count grows by one and
    // the history gains one entry.
    ASSERT_TRUE(forms->OpenForm({1, std::uint16_t(w2), 0, 0}));
    EXPECT_EQ(before + 1, fm->GetCopyCount(w2));
    EXPECT_EQ(w2, forms->view()->fieldRef().form);
    EXPECT_EQ(3u, app.history().size());
    EXPECT_TRUE(commands.isEnabled(qv::formcmd::IdNewCopy));

    // Closing the empty W-2 deletes it and leaves the form view.
    EXPECT_TRUE(commands.execute(qv::formcmd::IdCloseForm));
    EXPECT_EQ(before, fm->GetCopyCount(w2));
    QApplication::processEvents();
    EXPECT_EQ(nullptr, forms->view());
    EXPECT_FALSE(forms->toolbar()->isVisible());
    app.ExitInstance();
}

// The view the toolbar asks for the module.
class ModuleAnswer final : public pf::MsgTarget {
public:
    explicit ModuleAnswer(CTaxModule* module) : m_module(module) {}
    // Answers UM_GET_MODULE with the module pointer carried in the LRESULT, and every other
    // message with 0.
    pf::LRESULT onMessage(unsigned msg, pf::WPARAM, pf::LPARAM) override {
        return msg == pf::UM_GET_MODULE ? reinterpret_cast<pf::LRESULT>(m_module) : 0;
    }

private:
    CTaxModule* m_module;
};

TEST_F(FormViewTest, RefundIndicatorFollowsRefundOwe) {
    // An empty map changes no layout in the data file.
    start({});
    CFormCopy* copy = fm->GetFormCopy(form("USF1040"), 1);
    ModuleAnswer view(modules.federal());
    qv::CFormToolbar bar;
    bar.setView(&view);
    bar.resize(1000, 36);
    bar.show();
    qv::CRefundIndicator* indicator = bar.refundIndicator();
    // UM_VALUE_STORED makes the toolbar read the refund again; an empty return shows $0.00 as a
    // refund.
    pf::sendMessage(&bar, pf::UM_VALUE_STORED);
    EXPECT_FALSE(indicator->showsOwed());
    EXPECT_EQ("$0.00", indicator->amountText().toStdString());

    CField* other = field(copy, "L21");
    // 5000000 cents is $50,000.00 entered on L21, and after Refresh the federal RefundOwe is
    // negative.
    other->SetMoney(5000000);
    other->SetFlag(FF_HASVALUE | FF_ENTERED, 1);
    other->Refresh();
    const std::int64_t owe = modules.federal()->GetFieldValue("RefundOwe");
    ASSERT_LT(owe, 0);
    pf::sendMessage(&bar, pf::UM_VALUE_STORED);
    EXPECT_TRUE(indicator->showsOwed());
    EXPECT_FALSE(indicator->refundButton()->isVisible());
    // The owed amount is shown as -owe, so it is positive, with a dollar sign in front.
    EXPECT_EQ("$" + FormatMoney(0, -owe), indicator->amountText().toStdString());
    bool federal = false;
    indicator->onSummary = [&federal](bool f) { federal = f; };
    // Clicking the owed button calls onSummary with true.
    indicator->owedButton()->click();
    EXPECT_TRUE(federal);
}

// A disabled toolbar button shows a grey, faint picture, plainly unlike the enabled one.
TEST(FormToolbar, DisabledButtonsLookDisabled) {
    qv::CFormToolbar bar;
    bar.resize(1000, 36);
    // Every button except 32824 is enabled.
    bar.updateButtons([](int id) { return id != 32824; });
    bar.show();
    QToolButton* previous = bar.button(32824);
    ASSERT_NE(nullptr, previous);
    EXPECT_FALSE(previous->isEnabled());
    const QSize size = previous->iconSize();
    const QImage normal = previous->icon().pixmap(size, QIcon::Normal).toImage();
    const QImage disabled = previous->icon().pixmap(size, QIcon::Disabled).toImage();
    ASSERT_EQ(normal.size(), disabled.size());
    long long normalAlpha = 0, disabledAlpha = 0;
    int coloured = 0;
    for (int y = 0; y < normal.height(); ++y) {
        for (int x = 0; x < normal.width(); ++x) {
            const QRgb d = disabled.pixel(x, y);
            normalAlpha += qAlpha(normal.pixel(x, y));
            disabledAlpha += qAlpha(d);
            coloured += qAlpha(d) > 0 && (qRed(d) != qGreen(d) || qGreen(d) != qBlue(d));
        }
    }
    EXPECT_GT(normalAlpha, 0);
    // The disabled picture must have at most half the summed opacity of the enabled one, and every
    // visible pixel must have equal red, green and blue.
    EXPECT_LE(disabledAlpha * 2, normalAlpha);
    EXPECT_EQ(0, coloured);
}

} // namespace
