/*
 * Builds the bar above the explorer: a row pushed to the right holding the refund indicator and
 * the e-file button, over a tiled dark green picture. Clicks and summary requests go to the
 * optional onEfile and onSummary callbacks. A value-stored message asks the attached view for its
 * module and refreshes the indicator with it.
 */
#include "app/frame/explorerbar.h"

#include "app/frame/stripbutton.h"
#include "core/programbitmaps.h"
#include "platform/dialogs.h"
#include "views/refundindicator.h"

#include <QHBoxLayout>
#include <QPainter>

class CTaxModule;

namespace qv {

CExplorerBar::CExplorerBar(QWidget* parent)
    : QWidget(parent), m_refund(new CRefundIndicator(this)), m_efile(new StripButton(this)) {
    pf::setCtrlId(m_efile, 1121);
    m_efile->setToolTip(QStringLiteral("File your return electronically"));
    m_efile->setStrip(programButtonStrip("IDB_EFILE_S", devicePixelRatioF()), kButtonStripImages);
    // Forwarding through a lambda lets onSummary be set or replaced after construction; while it
    // is unset, the request is dropped.
    m_refund->onSummary = [this](bool federal) {
        if (onSummary)
            onSummary(federal);
    };
    // A layout places them: the indicator grows with its amount and is never cut.
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 2, 8, 2);
    row->setSpacing(12);
    // The leading stretch pushes the indicator and the button to the right end of the bar.
    row->addStretch(1);
    row->addWidget(m_refund, 0, Qt::AlignVCenter);
    row->addWidget(m_efile, 0, Qt::AlignVCenter);
    setMinimumHeight(30);
    connect(m_efile, &StripButton::clicked, this, [this] {
        if (onEfile)
            onEfile();
    });
}

pf::LRESULT CExplorerBar::onMessage(unsigned msg, pf::WPARAM, pf::LPARAM) {
    // Any other message returns 0 as unhandled. With no view attached, the indicator is refreshed
    // with a null module.
    if (msg != pf::UM_VALUE_STORED)
        return 0;
    auto* module = m_view
                       ? reinterpret_cast<CTaxModule*>(pf::sendMessage(m_view, pf::UM_GET_MODULE))
                       : nullptr;
    m_refund->refresh(module);
    return 1;
}

void CExplorerBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QPixmap tile = programPixmap("IDB_DKGREEN2", devicePixelRatioF());
    // If the picture cannot be loaded, nothing is drawn.
    if (!tile.isNull())
        p.drawTiledPixmap(rect(), tile);
}

} // namespace qv
