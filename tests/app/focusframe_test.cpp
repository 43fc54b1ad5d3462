// The keyboard focus shows on every kind of control the program draws or styles, in the
// program's two focus colours, and the colour chosen keeps its contrast with what is behind.
#include "app/frame/programstyle.h"
#include "app/frame/stripbutton.h"
#include "core/programbitmaps.h"
#include "html/controls/dibbutton.h"
#include "html/window/htmlurlwnd.h"
#include "html/window/htmlwindow.h"
#include "output/skinbutton.h"
#include "platform/focusframe.h"
#include "testenv.h"

#include <QApplication>
#include <QListWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// The two colours pf::focusFrameColour is expected to return. framePixels counts exact matches of
// their RGB values, so they must equal what the program draws.
const QColor kDarkGreen(31, 74, 28);
const QColor kAmber(255, 204, 51);

// Light backgrounds expect the dark green and dark ones the amber. Each case carries its place
// name, so a failure reports which background chose the wrong colour.
TEST(FocusFrame, ColourKeepsContrastWithTheProgramsBackgrounds) {
    const struct {
        const char* where;
        QColor background;
        QColor frame;
    } cases[] = {
        {"interview page", QColor(239, 231, 214), kDarkGreen},
        {"help and report page", QColor(239, 239, 214), kDarkGreen},
        {"white list", Qt::white, kDarkGreen},
        {"dialog grey", QColor(239, 239, 239), kDarkGreen},
        {"form toolbar strip", QColor(0, 72, 40), kAmber},
        {"dark tile", QColor(20, 40, 30), kAmber},
        {"black", Qt::black, kAmber},
        {"selected row", QColor(0, 0, 128), kAmber},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.frame, pf::focusFrameColour(c.background)) << c.where;
}

// How many pixels of the widget's picture are in one of the two focus colours.
int framePixels(QWidget& widget) {
    // Pending layout, paint and focus events run first, so the grab shows the widget's present
    // state.
    QApplication::processEvents();
    const QImage image = widget.grab().toImage();
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // rgb() ignores alpha, so a translucent pixel in a focus colour still counts; the bool
            // adds one or zero.
            count += c.rgb() == kDarkGreen.rgb() || c.rgb() == kAmber.rgb();
        }
    }
    return count;
}

struct Control {
    const char* name;
    // Builds the control in `window`; answers the widget that takes the focus and the widget
    // whose picture shows it.
    std::function<std::pair<QWidget*, QWidget*>(QWidget& window)> make;
};

// Two items, with the second made current through NoUpdate: it becomes current without being
// selected, so no selection highlight is drawn over it.
QTreeWidget* tree(QWidget& window) {
    auto* t = new QTreeWidget(&window);
    t->setHeaderHidden(true);
    for (const char* text : {"Federal", "Illinois"})
        t->addTopLevelItem(new QTreeWidgetItem(QStringList{QString::fromLatin1(text)}));
    t->setCurrentItem(t->topLevelItem(1), 0, QItemSelectionModel::NoUpdate);
    t->resize(200, 120);
    return t;
}

QListWidget* list(QWidget& window) {
    auto* l = new QListWidget(&window);
    // As the interview's topics are shown.
    l->setStyleSheet(QStringLiteral("QListWidget{background:#EFE7D6;}"));
    l->addItems({QStringLiteral("Welcome"), QStringLiteral("Basics")});
    // As in the tree, the second row becomes current but unselected.
    l->setCurrentRow(1, QItemSelectionModel::NoUpdate);
    l->resize(200, 120);
    return l;
}

const Control kControls[] = {
    {"tree item",
     [](QWidget& w) {
         QTreeWidget* t = tree(w);
         return std::pair<QWidget*, QWidget*>{t, t};
     }},
    {"list row",
     [](QWidget& w) {
         QListWidget* l = list(w);
         return std::pair<QWidget*, QWidget*>{l, l};
     }},
    {"bar bitmap button in a dialog",
     [](QWidget& w) {
         auto* b = new qv::StripButton(&w);
         // The strip holds kButtonStripImages images of the named bitmap stacked one above
         // another.
         b->setStrip(qv::programButtonStrip("IDB_SLTBTN"), qv::kButtonStripImages);
         // Without a focus policy that accepts focus, setFocus would leave the button unfocused
         // and the hasFocus check would fail.
         b->setFocusPolicy(Qt::StrongFocus);
         return std::pair<QWidget*, QWidget*>{b, b};
     }},
    {"page skin button",
     [](QWidget& w) {
         CDIBButton* b = qv::MakeSkinButton(&w, "Print", 1, 90);
         return std::pair<QWidget*, QWidget*>{b, b};
     }},
    {"page bitmap without a caption",
     [](QWidget& w) {
         // A bitmap push button with no caption text. Its only image is a plain grey face flagged
         // as the Normal state, so any focus colour in it comes from the frame.
         auto* b = new CDIBButton(CDIBButton::PushKind, nullptr, &w);
         QImage face(40, 24, QImage::Format_ARGB32);
         face.fill(QColor(200, 200, 200));
         b->setStrip(face, 1u << CDIBButton::Normal);
         b->resize(40, 24);
         return std::pair<QWidget*, QWidget*>{b, b};
     }},
    {"interview tool button",
     [](QWidget& w) {
         auto* b = new QToolButton(&w);
         QPixmap icon(32, 32);
         // The icon is the form toolbar strip's green, the background for which the first test
         // expects amber.
         icon.fill(QColor(0, 72, 40));
         b->setIcon(icon);
         b->setIconSize(icon.size());
         b->setAutoRaise(true);
         return std::pair<QWidget*, QWidget*>{b, b};
     }},
    {"page link",
     [](QWidget& w) {
         auto* page = new HtmlWindow(&w);
         page->resize(300, 100);
         // The interview page's background, for which the dark green frame is expected.
         page->setBackgroundColour(qv::paletteRgb(239, 231, 214));
         EXPECT_TRUE(page->LoadText("go to <a href=next.htm>the next page</a>"));
         // The link's own window takes the focus while the whole page is grabbed, so the frame
         // drawn on the link shows in the page's picture.
         return std::pair<QWidget*, QWidget*>{page->linkWindows().at(0), page};
     }},
};

TEST(FocusFrame, ShowsOnEveryKindOfControl) {
    qv::ProgramStyle::install();
    for (const Control& c : kControls) {
        SCOPED_TRACE(c.name);
        // A fresh window for each control, so no focus or paint state carries over from the
        // previous one.
        QWidget window;
        window.resize(320, 160);
        const auto [focus, picture] = c.make(window);
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        // Activating the window may give some widget the focus; clearing it makes the baseline
        // count free of any frame.
        if (QWidget* before = QApplication::focusWidget())
            before->clearFocus();
        // The baseline counts pixels already in a focus colour, such as a green face. With 30
        // there, focusing must raise the count to at least 50.
        const int without = framePixels(*picture);
        // Tab is the keyboard reason for the focus, matching the keyboard focus the frame marks.
        focus->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(focus->hasFocus());
        EXPECT_GE(framePixels(*picture), without + 20);
    }
}

} // namespace
