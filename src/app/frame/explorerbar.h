#pragma once

#include "platform/messages.h"

#include <QWidget>

#include <functional>

namespace qv {

class CRefundIndicator;
class StripButton;

// The bar above the forms explorer and the report views: the refund indicator, whose buttons
// open the tax summary, and the e-file button, on the dark green tile.
class CExplorerBar final : public QWidget, public pf::MsgTarget {
    Q_OBJECT
public:
    explicit CExplorerBar(QWidget* parent = nullptr);

    // The view asked for the module when a value was stored.
    void setView(pf::MsgTarget* view) { m_view = view; }
    pf::LRESULT onMessage(unsigned msg, pf::WPARAM wparam, pf::LPARAM lparam) override;

    CRefundIndicator* refundIndicator() const { return m_refund; }
    StripButton* efileButton() const { return m_efile; }
    std::function<void(bool federal)> onSummary;
    std::function<void()> onEfile;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    pf::MsgTarget* m_view = nullptr;
    CRefundIndicator* m_refund;
    StripButton* m_efile;
};

} // namespace qv
