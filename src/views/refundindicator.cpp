/*
 * Shows a refund or an owed button beside a bold white amount, taken as cents from a module's
 * RefundOwe value on each refresh. Clicking either button calls onSummary with whether the last
 * refreshed module was federal.
 */
#include "views/refundindicator.h"

#include "core/money.h"
#include "core/programbitmaps.h"
#include "modules/taxmodule.h"
#include "platform/dialogs.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace qv {

CRefundIndicator::CRefundIndicator(QWidget* parent)
    : QWidget(parent), m_refund(new QToolButton(this)), m_owed(new QToolButton(this)),
      m_amount(new QLabel(this)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    // Both buttons share one handler, which does nothing while onSummary is empty.
    for (QToolButton* b : {m_refund, m_owed}) {
        b->setAutoRaise(true);
        b->setIconSize(QSize(64, 22));
        row->addWidget(b);
        connect(b, &QToolButton::clicked, this, [this] {
            if (onSummary)
                onSummary(m_federal);
        });
    }
    pf::setCtrlId(m_refund, 1118);
    pf::setCtrlId(m_owed, 1119);
    m_refund->setIcon(programPixmap("IDB_BTNREFUND", devicePixelRatioF()));
    m_owed->setIcon(programPixmap("IDB_BTNOWED", devicePixelRatioF()));
    // The owed button stays hidden until a refresh sees a negative amount.
    m_owed->hide();
    QFont bold = m_amount->font();
    bold.setBold(true);
    m_amount->setFont(bold);
    m_amount->setStyleSheet(QStringLiteral("color: white"));
    m_amount->setText(QStringLiteral("$0.00"));
    row->addWidget(m_amount);
}

bool CRefundIndicator::showsOwed() const {
    return !m_owed->isHidden();
}

QString CRefundIndicator::amountText() const {
    return m_amount->text();
}

void CRefundIndicator::refresh(CTaxModule* module) {
    if (!module)
        return;
    const bool federal = module->IsFederal();
    const std::int64_t cents = module->GetFieldValue("RefundOwe");
    // The redraw is skipped when the amount and the federal/state choice match the last refresh;
    // m_known makes the first refresh always apply.
    if (m_known && cents == m_cents && federal == m_federal)
        return;
    m_known = true;
    m_cents = cents;
    m_federal = federal;
    // Negative means owed, and zero shows as a refund. The sign is dropped before formatting, so
    // -12345 and 12345 give the same text and only the visible button tells them apart.
    const bool owed = cents < 0;
    m_refund->setIcon(
        programPixmap(federal ? "IDB_BTNREFUND" : "IDB_STBTNREFUND", devicePixelRatioF()));
    m_owed->setIcon(programPixmap(federal ? "IDB_BTNOWED" : "IDB_STBTNOWED", devicePixelRatioF()));
    m_owed->setVisible(owed);
    m_refund->setVisible(!owed);
    m_amount->setText(QStringLiteral("$") +
                      QString::fromStdString(FormatMoney(0, owed ? -cents : cents)));
}

} // namespace qv
