#pragma once

#include "core/historylist.h"
#include "platform/messages.h"
#include "script/modulelistset.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <string>

class CModuleList;
class CTaxModule;
class HtmlWindow;

namespace qv {

// The HTML document dialog: one page in a page window with Print and Close under it. In
// modes 7 and 8 it shows a calculator's schedule; in the others a fixed page of the help
// archives, read with the copy context the caller gives (filing instructions, the e-file
// check list, the tax guide's reports).
class PageDialog final : public QDialog, public pf::MsgTarget {
    Q_OBJECT
public:
    enum : int { IdPrint = 1, IdClose = 2, IdPage = 145 };
    enum Mode : int {
        EfileInstructions = 1,
        Yearscope = 6,
        DepositSchedule = 7,
        PaymentSchedule = 8,
        PriorYearComparison = 10,
        JointVsSeparate = 11,
        NationalAverages = 12,
        EfileChecklist = 69,
        FilingInstructions = 70,
    };

    PageDialog(int mode, const FieldRef& copyContext, CModuleList* modules,
               QWidget* parent = nullptr);
    ~PageDialog() override;

    // The archive page ("ARCHIVE/TOPIC") and window title of a fixed-page mode for the module
    // of the copy context; both empty when the mode shows no archive page or needs a module
    // that is not in the return.
    static std::string ArchivePage(int mode, CTaxModule* module);
    static std::string PageTitle(int mode, CTaxModule* module);

    // Loads the mode's archive page; false when the dialog has nothing to show and should
    // close at once.
    bool LoadArchivePage();
    // Modes 7 and 8: the generated schedule.
    void ShowGeneratedPage(const std::string& title, const std::string& html);

    HtmlWindow* page() const { return m_page; }
    int mode() const { return m_mode; }
    // The system print dialog, then the whole page as one document.
    bool print();

    pf::LRESULT onMessage(unsigned msg, pf::WPARAM wparam, pf::LPARAM lparam) override;

    // A link followed in the page (OpenLink without a page window).
    std::function<void(const std::string& url)> onLink;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    CTaxModule* contextModule() const;
    void layoutChildren();

    int m_mode;
    FieldRef m_context;
    CModuleList* m_modules;
    std::unique_ptr<ModuleListSet> m_set;
    HtmlWindow* m_page;
    QWidget* m_print;
    QWidget* m_close;
};

} // namespace qv
