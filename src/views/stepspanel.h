#pragma once

#include "core/question.h"
#include "platform/messages.h"
#include "script/topiclist.h"
#include "views/stepslist.h"

#include <QWidget>

#include <functional>
#include <string>

class CTaxModule;
class QToolButton;
struct CFormManager;

namespace qv {

class CRefundIndicator;

// The interview's topics beside its page, a check mark on each finished one, the refund
// indicator and the e-file button below them. Choosing a row sends the interview there. As
// the main window's interview bar it hears UM_QUESTION_SHOWN and selects the question's row.
class CStepsPanel final : public QWidget, public pf::MsgTarget {
    Q_OBJECT
public:
    // What choosing a row does.
    struct RowAction {
        enum Kind { None, GoTo, ViewCommand, FrameCommand, PrepareAudit } kind = None;
        Question target; // GoTo, PrepareAudit: script and name, done 1, keep 1
        int command = 0;
    };

    explicit CStepsPanel(QWidget* parent = nullptr);

    void setTopics(TopicList topics);
    const TopicList& topics() const { return m_topics; }
    // Redraws the check marks from the done-fields.
    void refreshMarks(CFormManager* federal);
    // Selects the row of the shown question without acting on it. The row's mark is left as
    // it was until valueEntered.
    void selectQuestion(const std::string& fullName);
    // Something was entered on the shown page: its row's mark follows its done-field again.
    void valueEntered();
    int selectedRow() const;
    bool rowChecked(int row) const;
    // The action for a row: a few rows are tied to targets that follow federal flags.
    static RowAction ActionFor(int row, const TopicList& topics, CFormManager* federal);
    // As a click on the row.
    void activateRow(int row);

    pf::LRESULT onMessage(unsigned msg, pf::WPARAM wparam, pf::LPARAM lparam) override;

    CRefundIndicator* indicator() const { return m_indicator; }
    // As the frame's interview bar, the panel hears of every value stored in any view
    // (UM_VALUE_STORED); the indicator is refreshed through this.
    std::function<void()> onValueStored;
    QToolButton* efileButton() const { return m_efile; }
    QListWidget* list() const { return m_list; }

    std::function<CFormManager*()> federal;
    std::function<void(const RowAction&)> onAction;
    std::function<void()> onEfile;

protected:
    // Enter on a topic row chooses it, as a click does.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static constexpr int kNarrowest = 150;
    // Makes the panel as wide as its widest topic, so that no topic is cut.
    void fitTopics();

    TopicList m_topics;
    int m_arrivedRow = -1; // the shown question's row while nothing was entered on it
    StepsList* m_list;
    CRefundIndicator* m_indicator;
    QToolButton* m_efile;
};

} // namespace qv
