// Keys with Ctrl or Alt pressed in the field editor of the form view reach the main window:
// every accelerator of the menus runs its command and every menu mnemonic opens its menu,
// and none of them types into the field.
#include "app/commandids.h"
#include "app/formviewhost.h"
#include "app/mainframe.h"
#include "app/taxapp.h"
#include "forms/fieldedit.h"
#include "forms/formpagewnd.h"
#include "forms/formsview.h"
#include "testenv.h"

#include <QApplication>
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

TEST_F(EditorKeys, MnemonicsOpenTheirMenusAndTypeNothing) {
    for (QAction* top : app.mainFrame()->menuBar()->actions()) {
        const QString title = top->text();
        const qsizetype amp = title.indexOf('&');
        if (!top->menu() || amp < 0)
            continue;
        SCOPED_TRACE(title.toStdString());
        typeSomething();
        const auto letter = Qt::Key(title.at(amp + 1).toUpper().unicode());
        QTest::keyClick(edit, letter, Qt::AltModifier);
        QApplication::processEvents();
        EXPECT_EQ(top->menu(), QApplication::activePopupWidget());
        EXPECT_EQ("7", edit->text().toStdString());
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        QApplication::processEvents();
    }
    // Alt with a letter no menu takes is not typed either.
    typeSomething();
    QTest::keyClick(edit, Qt::Key_Q, Qt::AltModifier);
    EXPECT_EQ("7", edit->text().toStdString());
    // The editor's own keys stay its own.
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ("7", edit->selectedText().toStdString());
}

} // namespace
