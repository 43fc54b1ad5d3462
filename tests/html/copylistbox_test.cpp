// A page's list of copies draws its own rows. It must look as the one-level item tree it
// stands for, in each state it takes, and answer the keys and the mouse as that tree does.
#include "html/bound/copylistbox.h"

#include <QApplication>
#include <QImage>
#include <QTreeWidget>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

const QString kRoot = QStringLiteral("Form W-2 USDW2");

std::vector<qv::CopyListBox::Row> rows(int copies) {
    std::vector<qv::CopyListBox::Row> result;
    for (int i = 1; i <= copies; ++i)
        result.push_back({kRoot + QStringLiteral(" - Employer %1").arg(i), i});
    result.push_back({QStringLiteral("New Copy"), 0});
    return result;
}

// The tree the list replaces, built as the page built it.
void fillTree(QTreeWidget& tree, const std::vector<qv::CopyListBox::Row>& children) {
    tree.setHeaderHidden(true);
    tree.setRootIsDecorated(true);
    auto* root = new QTreeWidgetItem(&tree, QStringList(kRoot));
    for (const auto& row : children)
        new QTreeWidgetItem(root, QStringList(row.text));
    root->setExpanded(true);
}

int differingPixels(const QImage& a, const QImage& b, std::string& first) {
    int count = 0;
    for (int y = 0; y < std::min(a.height(), b.height()); ++y) {
        for (int x = 0; x < std::min(a.width(), b.width()); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            const int most = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                       std::abs(qBlue(p) - qBlue(q))});
            if (most > 3 && count++ == 0)
                first = "(" + std::to_string(x) + "," + std::to_string(y) + ")";
        }
    }
    return count;
}

struct LookCase {
    const char* name;
    int current; // -1 none, 0 the root, 1.. a child
    bool collapsed;
    bool focus;
};

// The widget alone in a window of its own, shown, and with the keyboard focus when asked.
QImage look(QWidget& widget, bool focus) {
    QWidget* window = widget.parentWidget();
    window->show();
    if (focus) {
        QApplication::setActiveWindow(window);
        widget.setFocus(Qt::TabFocusReason);
    }
    QApplication::processEvents();
    return widget.grab().toImage();
}

TEST(CopyListBox, LooksAsTheItemTreeInEachState) {
    const std::vector<LookCase> cases = {
        {"nothing current", -1, false, false},
        {"root current", 0, false, false},
        {"child current", 2, false, false},
        {"collapsed", -1, true, false},
        {"focus with nothing current", -1, false, true},
        {"focus on a child", 3, false, true},
    };
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(13);
    for (const LookCase& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget treeWindow, boxWindow;
        QTreeWidget tree(&treeWindow);
        qv::CopyListBox box(&boxWindow);
        for (QWidget* w : {static_cast<QWidget*>(&tree), static_cast<QWidget*>(&box)}) {
            w->setFont(font);
            w->setGeometry(0, 0, 280, 90);
            w->setFocusPolicy(c.focus ? Qt::StrongFocus : Qt::NoFocus);
            w->parentWidget()->resize(300, 100);
        }
        fillTree(tree, rows(2));
        box.setRows(kRoot, rows(2));
        if (c.collapsed) {
            tree.topLevelItem(0)->setExpanded(false);
            box.setExpanded(false);
        }
        if (c.current >= 0) {
            QTreeWidgetItem* root = tree.topLevelItem(0);
            tree.setCurrentItem(c.current == 0 ? root : root->child(c.current - 1));
            box.setCurrentRow(c.current);
        }
        const QImage expected = look(tree, c.focus);
        treeWindow.hide();
        const QImage drawn = look(box, c.focus);
        std::string first;
        EXPECT_EQ(differingPixels(expected, drawn, first), 0) << "first at " << first;
    }
}

struct KeyCase {
    const char* name;
    std::vector<Qt::Key> keys;
    int current;
    bool expanded;
};

TEST(CopyListBox, KeysMoveAndFoldAsInATree) {
    const std::vector<KeyCase> cases = {
        {"down from nothing starts at the root", {Qt::Key_Down}, 0, true},
        {"down twice", {Qt::Key_Down, Qt::Key_Down}, 1, true},
        {"end then down stays on the last", {Qt::Key_End, Qt::Key_Down}, 3, true},
        {"home", {Qt::Key_End, Qt::Key_Home}, 0, true},
        {"left from a child goes to the root", {Qt::Key_End, Qt::Key_Left}, 0, true},
        {"left on the root folds", {Qt::Key_Home, Qt::Key_Left}, 0, false},
        {"right unfolds, then enters",
         {Qt::Key_Home, Qt::Key_Left, Qt::Key_Right, Qt::Key_Right},
         1,
         true},
        {"folded, down stays on the root", {Qt::Key_Home, Qt::Key_Minus, Qt::Key_Down}, 0, false},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        qv::CopyListBox box(nullptr);
        box.resize(280, 120);
        box.setRows(kRoot, rows(2));
        for (Qt::Key key : c.keys)
            QTest::keyClick(&box, key);
        EXPECT_EQ(box.currentRow(), c.current);
        EXPECT_EQ(box.isExpanded(), c.expanded);
    }
}

TEST(CopyListBox, TheMouseSelectsRowsAndTheArrowFolds) {
    qv::CopyListBox box(nullptr);
    box.resize(280, 120);
    box.setRows(kRoot, rows(2));
    box.show();
    const QRect second = box.rowRect(2);
    QTest::mouseClick(&box, Qt::LeftButton, {}, second.center());
    EXPECT_EQ(box.currentRow(), 2);
    EXPECT_EQ(box.copyNumberAt(2), 2);
    EXPECT_EQ(box.rowText(2), kRoot + QStringLiteral(" - Employer 2"));
    // Read out by its root's label and the row it stands on.
    EXPECT_EQ(box.accessibleName(), kRoot);
    EXPECT_EQ(box.accessibleDescription(), box.rowText(2));
    // Below the last row there is nothing to pick.
    QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(second.center().x(), 110));
    EXPECT_EQ(box.currentRow(), 2);
    // The arrow folds the root; the child that was current gives way to it.
    QTest::mouseClick(&box, Qt::LeftButton, {}, box.rowRect(0).topLeft() + QPoint(5, 5));
    EXPECT_FALSE(box.isExpanded());
    EXPECT_EQ(box.currentRow(), 0);
    EXPECT_EQ(box.rowCount(), 1);
    QTest::mouseDClick(&box, Qt::LeftButton, {}, box.rowRect(0).center());
    EXPECT_TRUE(box.isExpanded());
}

// More copies than rows in sight: the list scrolls to keep the current row in view.
TEST(CopyListBox, ALongListScrollsToTheCurrentRow) {
    qv::CopyListBox box(nullptr);
    box.resize(280, 6 * box.rowHeight() + 2);
    box.setRows(kRoot, rows(20));
    box.show();
    ASSERT_EQ(box.rowCount(), 22);
    QTest::keyClick(&box, Qt::Key_End);
    EXPECT_EQ(box.currentRow(), 21);
    EXPECT_FALSE(box.rowRect(21).isEmpty());
    EXPECT_TRUE(box.rowRect(0).isEmpty());
    EXPECT_EQ(box.rowText(21), QStringLiteral("New Copy"));
    // The rows leave room for the scroll bar.
    EXPECT_LT(box.rowRect(21).right(), box.contentsRect().right() - 5);
    QTest::keyClick(&box, Qt::Key_Home);
    EXPECT_EQ(box.firstVisibleRow(), 0);
    QTest::keyClick(&box, Qt::Key_PageDown);
    EXPECT_GT(box.currentRow(), 1);
    EXPECT_FALSE(box.rowRect(box.currentRow()).isEmpty());
}

} // namespace
