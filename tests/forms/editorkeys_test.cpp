// Keys with Ctrl or Alt pressed in the field editor of the form view reach the main window:
// every accelerator of the menus runs its command and every menu mnemonic opens its menu,
// and none of them types into the field.
#include "app/frame/mainframe.h"
#include "app/frame/taxapp.h"
#include "app/hosts/formviewhost.h"
#include "core/commandids.h"
#include "fields/fieldedit.h"
#include "platform/dialogs.h"
#include "testenv.h"
#include "views/formpagewnd.h"
#include "views/formsview.h"

#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using qv::CTaxApp;

struct Accelerator {
    int command;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

class EditorKeys : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(app.InitInstance(CTaxApp::parseArguments(QStringList{"quorva02"})));
        app.mainFrame()->show();
        QApplication::setActiveWindow(app.mainFrame());
        app.forms()->ShowDefaultForm();
        QApplication::processEvents();
        ASSERT_NE(nullptr, app.forms()->view());
        edit = app.forms()->view()->page()->findChild<CFieldEdit*>();
        ASSERT_NE(nullptr, edit);
    }
    void TearDown() override { app.ExitInstance(); }

    // The editor with the focus and a typed text, as a user leaves it before the key.
    void typeSomething() {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, "7");
        ASSERT_EQ("7", edit->text().toStdString());
    }
    // Menus enable their items when they open; accelerators follow the same state.
    void refreshMenus() {
        for (QMenu* menu : app.mainFrame()->menuBar()->findChildren<QMenu*>())
            emit menu->aboutToShow();
    }

    CTaxApp app;
    CFieldEdit* edit = nullptr;
};

TEST_F(EditorKeys, AcceleratorsRunTheirCommandsFromInsideAField) {
    const Accelerator table[] = {
        {qv::cmd::NewReturn, Qt::Key_N, Qt::ControlModifier},
        {qv::cmd::OpenReturn, Qt::Key_O, Qt::ControlModifier},
        {qv::cmd::SaveReturn, Qt::Key_S, Qt::ControlModifier},
        {qv::cmd::PrintForm, Qt::Key_P, Qt::ControlModifier},
        {3385, Qt::Key_J, Qt::ControlModifier},
        {32855, Qt::Key_U, Qt::ControlModifier},
        {32878, Qt::Key_Y, Qt::ControlModifier},
        {32881, Qt::Key_H, Qt::ControlModifier},
        {32781, Qt::Key_I, Qt::ControlModifier},
        {103, Qt::Key_F, Qt::ControlModifier},
        {32830, Qt::Key_W, Qt::ControlModifier},
        {32789, Qt::Key_E, Qt::ControlModifier | Qt::AltModifier},
        {32788, Qt::Key_F, Qt::ControlModifier | Qt::AltModifier},
        {32951, Qt::Key_F1, Qt::NoModifier},
        {150, Qt::Key_F2, Qt::NoModifier},
        {3404, Qt::Key_F3, Qt::NoModifier},
    };
    qv::CommandTable& commands = app.mainFrame()->commands();
    int ran = 0;
    for (const Accelerator& a : table)
        commands.setHandler(a.command, [&ran, id = a.command] { ran = id; });
    refreshMenus();
    for (const Accelerator& a : table) {
        SCOPED_TRACE(QKeySequence(int(a.key) | int(a.modifiers)).toString().toStdString());
        typeSomething();
        ran = 0;
        QTest::keyClick(edit, a.key, a.modifiers);
        EXPECT_EQ(a.command, ran);
        EXPECT_EQ("7", edit->text().toStdString());
    }
}

// Ctrl+D in a field opens that field's line-item details, as the Edit menu's item does.
TEST_F(EditorKeys, CtrlDOpensTheDetailsOfTheFieldBeingEdited) {
    typeSomething();
    refreshMenus();
    std::string title;
    pf::queueDialogCallback([&title](QDialog& dialog) {
        title = dialog.windowTitle().toStdString();
        dialog.reject();
    });
    QTest::keyClick(edit, Qt::Key_D, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_NE(std::string::npos, title.find("Detail")) << title;
}

// The menu bar's menus by their mnemonics.
const struct {
    Qt::Key letter;
    const char* title;
} kMenus[] = {
    {Qt::Key_F, "&File"},  {Qt::Key_E, "&Edit"},    {Qt::Key_V, "&View"},   {Qt::Key_D, "Fe&deral"},
    {Qt::Key_S, "&State"}, {Qt::Key_R, "&Reports"}, {Qt::Key_O, "&Online"}, {Qt::Key_H, "&Help"},
};

// The letter a caption's "&" marks, upper case; 0 when it has none.
QChar mnemonicOf(const QString& text) {
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text.at(i) == '&') {
            if (text.at(i + 1) != '&')
                return text.at(i + 1).toUpper();
            ++i;
        }
    }
    return {};
}

void closePopups() {
    while (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
    QApplication::processEvents();
}

TEST_F(EditorKeys, MnemonicsOpenTheirMenusAndTypeNothing) {
    QStringList titles;
    for (QAction* top : app.mainFrame()->menuBar()->actions())
        titles << top->text();
    for (const auto& m : kMenus) {
        SCOPED_TRACE(m.title);
        const auto top = titles.indexOf(QString::fromLatin1(m.title));
        ASSERT_GE(top, 0);
        typeSomething();
        QTest::keyClick(edit, m.letter, Qt::AltModifier);
        QApplication::processEvents();
        EXPECT_EQ(app.mainFrame()->menuBar()->actions().at(top)->menu(),
                  QApplication::activePopupWidget());
        EXPECT_EQ("7", edit->text().toStdString());
        closePopups();
    }
    // Alt with a letter no menu takes is not typed either.
    typeSomething();
    QTest::keyClick(edit, Qt::Key_Q, Qt::AltModifier);
    EXPECT_EQ("7", edit->text().toStdString());
    // The editor's own keys stay its own.
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ("7", edit->selectedText().toStdString());
}

// Inside each menu opened by its mnemonic, every item answers a letter of its own: a command
// runs, a sub-menu opens. (The Edit menu's commands are the active view's; the editor tests
// cover them.)
TEST_F(EditorKeys, EveryMenuItemAnswersItsLetter) {
    qv::CommandTable& commands = app.mainFrame()->commands();
    int ran = 0;
    QMenuBar* bar = app.mainFrame()->menuBar();
    for (const auto& m : kMenus) {
        if (m.letter == Qt::Key_E)
            continue;
        QMenu* menu = nullptr;
        for (QAction* top : bar->actions())
            menu = top->text() == QLatin1String(m.title) ? top->menu() : menu;
        ASSERT_NE(nullptr, menu) << m.title;
        QList<QChar> letters;
        for (QAction* item : menu->actions()) {
            if (item->isSeparator() || !item->isVisible())
                continue;
            SCOPED_TRACE((QString::fromLatin1(m.title) + " > " + item->text()).toStdString());
            const QChar letter = mnemonicOf(item->text());
            ASSERT_FALSE(letter.isNull());
            EXPECT_FALSE(letters.contains(letter));
            letters << letter;
            const int id = item->data().toInt();
            if (!item->menu())
                commands.setHandler(id, [&ran, id] { ran = id; });
            refreshMenus();
            typeSomething();
            ran = 0;
            QTest::keyClick(edit, m.letter, Qt::AltModifier);
            QApplication::processEvents();
            ASSERT_EQ(menu, QApplication::activePopupWidget());
            QTest::keyClick(menu, Qt::Key(letter.unicode()));
            QApplication::processEvents();
            if (item->menu())
                EXPECT_EQ(item->menu(), QApplication::activePopupWidget());
            else
                EXPECT_EQ(id, ran);
            closePopups();
        }
    }
}

} // namespace
