#pragma once

#include "output/reportsource.h"
#include "platform/messages.h"

#include <QWidget>

#include <functional>
#include <string>
#include <vector>

class CDIBButton;
class HtmlWindow;
struct CFormManager;

namespace qv {

// A report in the main window: the generated page in a page window under a row of skinned
// buttons, the sort buttons acting as one group of option buttons, Print and Close. The page
// is written when the view is first shown and again whenever the sort changes.
class CReportView final : public QWidget, public pf::MsgTarget {
    Q_OBJECT
public:
    enum : int {
        IdSortByDescription = 159,
        IdSortByDate = 160,
        IdSortByName = 161,
        IdSortByDateSold = 162,
        IdSortByCopy = 260,
        IdPrint = 1,
        IdClose = 2,
        IdPage = 145,
    };

    // `federal` is the federal form manager the report reads (null: an empty report).
    CReportView(CFormManager* federal, int type, QWidget* parent = nullptr);

    int type() const { return m_type; }
    const std::string& title() const { return m_title; }
    HtmlWindow* page() const { return m_page; }
    CDIBButton* button(int id) const;
    // The order of the chosen sort button.
    ReportSort sortKey() const;
    // Writes the page again in the chosen order; the text handed to the page window.
    void Regenerate();
    const std::string& html() const { return m_html; }
    // Presses a sort button (as a click would).
    void chooseSort(int id);

    pf::LRESULT onMessage(unsigned msg, pf::WPARAM wparam, pf::LPARAM lparam) override;

    // Close: the application's Back command.
    std::function<void()> onClose;
    // A link followed in the page.
    std::function<void(const std::string& url)> onLink;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    struct ButtonSpec {
        const char* caption;
        int id;
    };
    std::vector<ButtonSpec> buttonSpecs() const;
    void makeButtons();
    void layoutChildren();

    CFormManager* m_federal;
    int m_type;
    std::string m_title;
    std::string m_html;
    HtmlWindow* m_page;
    std::vector<CDIBButton*> m_buttons;
    int m_sortId = 0;
    bool m_generated = false;
};

} // namespace qv
