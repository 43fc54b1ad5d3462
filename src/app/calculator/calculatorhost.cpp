#include "app/calculator/calculatorhost.h"

#include "app/calculator/calculatordlg.h"
#include "app/calculator/pagedialog.h"
#include "app/frame/mainframe.h"
#include "app/frame/taxapp.h"
#include "app/hosts/formviewhost.h"
#include "app/hosts/taxformlink.h"
#include "core/appseams.h"
#include "document/taxdoc.h"
#include "platform/dialogs.h"

namespace qv {

CalculatorHost::CalculatorHost(CTaxApp& app, CMainFrame& frame) : m_app(app), m_frame(frame) {
    AppSeams& seams = app.seams();
    seams.showLoanCalculator = [this](bool savings) { ShowCalculator(savings); };
    seams.showPageDialog = [this](int mode, const FieldRef& context) {
        ShowPageDialog(mode, context);
    };
}

CalculatorHost::~CalculatorHost() {
    AppSeams& seams = m_app.seams();
    seams.showLoanCalculator = {};
    seams.showPageDialog = {};
}

void CalculatorHost::ShowCalculator(bool savings) {
    CCalculatorDlg::Context context;
    context.returnFile = &m_app.returnFile();
    context.markModified = [this] {
        if (m_app.document())
            m_app.document()->SetReturnModified(true);
    };
    CCalculatorDlg dialog(savings, context, &m_frame);
    pf::execDialog(dialog);
}

void CalculatorHost::ShowPageDialog(int mode, const FieldRef& context) {
    if (mode == PageDialog::DepositSchedule || mode == PageDialog::PaymentSchedule)
        return ShowCalculator(mode == PageDialog::DepositSchedule);
    PageDialog dialog(mode, context, &m_app.modules(), &m_frame);
    if (!dialog.LoadArchivePage())
        return;
    dialog.onLink = [this](const std::string& url) { FollowPageLink(m_app, url); };
    pf::execDialog(dialog);
}

} // namespace qv
