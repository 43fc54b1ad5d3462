// The program on the reference modules, driven the way a person drives it: clicking into the
// shown page's boxes and typing, clicking its buttons and Continue; the saved return read back
// by a tool of its own.
#pragma once

#include "app/commands/returnoffers.h"
#include "app/frame/mainframe.h"
#include "app/frame/taxapp.h"
#include "app/hosts/interviewviewhost.h"
#include "document/taxdoc.h"
#include "html/controls/formcontrol.h"
#include "html/parser/htmldocument.h"
#include "html/parser/htmltokens.h"
#include "html/window/htmlwindow.h"
#include "platform/dialogs.h"
#include "platform/filedialog.h"
#include "platform/messagebox.h"
#include "platform/profile.h"
#include "platform/text.h"
#include "script/interviewengine.h"
#include "testenv.h"
#include "views/stepspanel.h"
#include "views/taxview.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <iostream>
#include <memory>

class ReferenceJourney : public ::testing::Test {
protected:
    // The Illinois module is installed; a new return offers it, and the user takes it. The
    // offer of last year's return is declined.
    void start() {
        pf::Profile::app().writeString("Modules", "IL", "1");
        qv::ReturnOffers::setEnabled(true);
        qvtest::expectBox("The Illinois state module has been installed, would you like to "
                          "include it in this return?",
                          pf::IDYES);
        pf::queueDialogCallback([](QDialog& dialog) {
            for (QPushButton* b : dialog.findChildren<QPushButton*>()) {
                if (b->text() == "Cancel")
                    QTest::mouseClick(b, Qt::LeftButton);
            }
        });
        app = std::make_unique<qv::CTaxApp>();
        ASSERT_TRUE(app->InitInstance(qv::CTaxApp::parseArguments(QStringList{"quorva02"})));
        // The offers come once the main window runs its messages; then it has the keyboard.
        QApplication::processEvents();
        QApplication::setActiveWindow(app->mainFrame());
        QApplication::processEvents();
    }
    void TearDown() override {
        if (app)
            app->ExitInstance();
    }
    CTaxView* view() const { return app->interview()->currentView(); }
    HtmlWindow* page() const { return view()->page(); }
    std::string at() const {
        Question* q = app->interview()->engine().currentQuestion();
        return q ? pf::upper(q->script + "_" + q->name) : std::string();
    }

    // The window of the shown page's control whose attribute `id` is `value`.
    QWidget* control(int id, const std::string& value) const {
        for (CFormControl* c : page()->document().controls()) {
            if (c && c->window() && pf::iequals(c->attributeText(id), value))
                return c->window();
        }
        return nullptr;
    }
    // Scrolls the page with Page Down / Page Up until `w` is in sight, as a person would.
    void reveal(QWidget* w) {
        const QRect inside = page()->viewport()->rect();
        for (int guard = 0; guard < 40 && !inside.contains(w->geometry()); ++guard) {
            const bool below = w->geometry().bottom() > inside.bottom();
            QScrollBar* bar = page()->verticalScrollBar();
            if ((below && bar->value() == bar->maximum()) || (!below && bar->value() == 0))
                break;
            QTest::keyClick(page(), below ? Qt::Key_PageDown : Qt::Key_PageUp);
            QApplication::processEvents();
        }
        EXPECT_TRUE(inside.contains(w->geometry())) << at() << ": a control out of sight";
    }
    // Nothing of the shown page is cut: every control lies within the page's width, an edit
    // box is as wide as what it holds, a list as wide as its lines; no topic of the steps
    // panel is cut either.
    void expectNothingCut() {
        const std::string where = at();
        EXPECT_EQ(0, page()->horizontalScrollBar()->maximum()) << where << ": wider than the page";
        const int width = page()->viewport()->width();
        for (CFormControl* c : page()->document().controls()) {
            QWidget* w = c ? c->window() : nullptr;
            if (!w || !c->visible())
                continue;
            const std::string name =
                where + " " + c->attributeText(qv::att::FIELD) + c->attributeText(qv::att::NAME);
            EXPECT_LE(c->x() + c->width(), width) << name << ": beyond the page's right edge";
            if (auto* edit = qobject_cast<QLineEdit*>(w)) {
                EXPECT_LE(edit->fontMetrics().horizontalAdvance(edit->text()),
                          edit->contentsRect().width())
                    << name << ": the box is narrower than \"" << edit->text().toStdString() << '"';
            } else if (auto* list = qobject_cast<QAbstractItemView*>(w)) {
                EXPECT_LE(list->sizeHintForColumn(0), list->viewport()->width())
                    << name << ": a line of the list is cut";
            }
        }
        QListWidget* topics = view()->stepsPanel()->list();
        EXPECT_LE(topics->sizeHintForColumn(0), topics->viewport()->width())
            << where << ": a topic of the steps panel is cut";
    }
    void clickOn(QWidget* w) {
        reveal(w);
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
        QApplication::processEvents();
    }
    // Clicks into the box of FORM.FIELD, types, and leaves it with Tab.
    void type(const char* field, const char* text) {
        if (HasFatalFailure())
            return;
        QWidget* box = control(qv::att::FIELD, field);
        ASSERT_NE(nullptr, box) << at() << " has no box for " << field;
        clickOn(box);
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(nullptr, focus) << field;
        QTest::keyClicks(focus, QString::fromLatin1(text));
        QTest::keyClick(focus, Qt::Key_Tab);
        QApplication::processEvents();
    }
    void tick(const char* field) {
        if (HasFatalFailure())
            return;
        QWidget* box = control(qv::att::FIELD, field);
        ASSERT_NE(nullptr, box) << at() << " has no box for " << field;
        clickOn(box);
    }
    // Clicks the page button that runs `script` (or, for a page command, is named so).
    void button(const std::string& scriptOrCommand) {
        if (HasFatalFailure())
            return;
        QWidget* b = control(qv::att::SCRIPT, scriptOrCommand);
        if (!b)
            b = control(qv::att::NAME, scriptOrCommand);
        ASSERT_NE(nullptr, b) << at() << " has no button for " << scriptOrCommand;
        clickOn(b);
    }
    void expectAt(const std::string& name) {
        if (!HasFatalFailure()) {
            ASSERT_EQ(name, at());
        }
    }
    // Continue, and the page it leads to.
    void next(const std::string& expected) {
        if (HasFatalFailure())
            return;
        QToolButton* go = view()->continueButton();
        ASSERT_TRUE(go->isVisible() && go->isEnabled()) << at() << ": Continue is not offered";
        QTest::mouseClick(go, Qt::LeftButton);
        QApplication::processEvents();
        expectAt(expected);
    }
    // A W-2 over its pages (a joint return asks whose it is: the taxpayer's here), ending on
    // the list of W-2s once "Another W-2?" is answered with Continue.
    void w2(const char* employer, const char* ein, const char* wages, const char* withheld,
            bool joint = false) {
        type("USDW2.EMPLOYER", employer);
        type("USDW2.EIN", ein);
        if (joint)
            next("IV_USSTEP3_W2WHOSE");
        next("IV_USSTEP3_W2AMOUNTS");
        type("USDW2.WAGES", wages);
        type("USDW2.FEDWH", withheld);
        next("IV_USSTEP3_W2STATE");
        type("USDW2.STATE", "IL");
        next("IV_USSTEP3_W2MORE");
        next("IV_USSTEP3_REVIEWWAGES");
    }
    // Step 4 with the Illinois return, up to the start of the review.
    void illinois() {
        next("IV_USINTERVIEW_STEP4");
        next("IV_USINTERVIEW_STATEQNA");
        button("IDC_STARTSTATEQNA");
        expectAt("IV_ILINTERVIEW_START");
        next("IV_ILINTERVIEW_ADDITIONS");
        next("IV_ILINTERVIEW_SUBTRACTIONS");
        next("IV_ILINTERVIEW_PAYMENTS");
        next("IV_ILINTERVIEW_SUMMARY");
        next("IV_USINTERVIEW_STEP5");
        button("IDC_STARTAUDITS");
    }
    // Step 7: "Save my return" names the new return, the last page follows, and "Close the
    // program" ends the program without a question, the return being saved.
    std::string saveAndClose(const char* name, const char* shotName) {
        const std::string path = qvtest::env().root + name;
        pf::setFileDialogHandler([&](const pf::FileDialogSpec&) { return path; });
        button("IDC_SAVERETURN");
        expectAt("IV_USSTEP7_EXIT");
        shot(shotName);
        button("IDC_EXIT");
        if (!HasFatalFailure()) {
            EXPECT_FALSE(app->mainFrame()->isVisible());
        }
        return path;
    }
    // A value of the saved return, read back by the return tool.
    static std::string saved(const std::string& path, const char* ref) {
        const qvtest::ToolRun run = qvtest::runTool("qvreturn", {"get", path, ref});
        EXPECT_EQ(0, run.status) << run.err;
        std::string value = run.out;
        while (!value.empty() && (value.back() == '\n' || value.back() == '\r'))
            value.pop_back();
        return value;
    }
    void shot(const std::string& name) {
        QApplication::processEvents();
        EXPECT_TRUE(app->mainFrame()->grab().save(
            QString::fromStdString(qvtest::artifactDir() + "journey-" + name + ".png"), "PNG"));
    }

    std::unique_ptr<qv::CTaxApp> app;
};
