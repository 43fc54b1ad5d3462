#include "app/frame/explorerbar.h"

#include "app/frame/stripbutton.h"
#include "core/programbitmaps.h"
#include "platform/dialogs.h"
#include "views/refundindicator.h"

#include <QPainter>

class CTaxModule;

namespace qv {

CExplorerBar::CExplorerBar(QWidget* parent)
    : QWidget(parent), m_refund(new CRefundIndicator(this)), m_efile(new StripButton(this)) {
    pf::setCtrlId(m_efile, 1121);
    m_efile->setToolTip(QStringLiteral("File your return electronically"));
    m_efile->setStrip(programButtonStrip("IDB_EFILE_S", devicePixelRatioF()), kButtonStripImages);
    m_refund->onSummary = [this](bool federal) {
        if (onSummary)
            onSummary(federal);
    };
    connect(m_efile, &StripButton::clicked, this, [this] {
        if (onEfile)
            onEfile();
    });
}

pf::LRESULT CExplorerBar::onMessage(unsigned msg, pf::WPARAM, pf::LPARAM) {
    if (msg != pf::UM_VALUE_STORED)
        return 0;
    auto* module = m_view
                       ? reinterpret_cast<CTaxModule*>(pf::sendMessage(m_view, pf::UM_GET_MODULE))
                       : nullptr;
    m_refund->refresh(module);
    return 1;
}

QSize CExplorerBar::sizeHint() const {
    const QSize refund = m_refund->sizeHint();
    const QSize efile = m_efile->sizeHint();
    return {refund.width() + efile.width() + 40, std::max({refund.height(), efile.height(), 30})};
}

void CExplorerBar::resizeEvent(QResizeEvent*) {
    const QSize efile = m_efile->sizeHint();
    m_efile->setGeometry(width() - efile.width() - 8, (height() - efile.height()) / 2,
                         efile.width(), efile.height());
    const QSize refund = m_refund->sizeHint();
    m_refund->setGeometry(m_efile->x() - refund.width() - 12, (height() - refund.height()) / 2,
                          refund.width(), refund.height());
}

void CExplorerBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QPixmap tile = programPixmap("IDB_DKGREEN2", devicePixelRatioF());
    if (!tile.isNull())
        p.drawTiledPixmap(rect(), tile);
}

} // namespace qv
