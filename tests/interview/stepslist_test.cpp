#include "views/stepslist.h"

#include <QFont>
#include <QPixmap>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Row {
    const char* text;
    bool bold;
};

// The steps list picks the widest row by summed character advances before measuring it: the
// width must still be the one measuring every row gives, whichever font and glyphs win.
TEST(StepsList, WidestRowWidthIsThatOfMeasuringEveryRow) {
    const std::vector<std::vector<Row>> cases = {
        {},
        {{"Basic Information", true}},
        // More characters, narrower glyphs: the shorter row is the widest.
        {{"iiiiiiiiiiiiiiiiiiiiiii", false}, {"WWWWWWWWWWW", false}},
        // A bold heading against longer plain rows, the way the steps are listed.
        {{"Step 1. Basic Information", true},
         {"   Filing status and dependents", false},
         {"      Wages, salaries, tips (W-2)", false},
         {"Step 2. Income", true},
         {"      AVAVAVAVAVAVAVAVAVAV", false},
         {"   Interest and dividend income", false}},
        // Rows differing only by trailing blanks or kerning pairs.
        {{"To Tax", false}, {"To Tax   ", false}, {"ToTaxToTax", true}, {"ToTaxToTa", true}},
    };
    QPixmap icon(14, 14);
    icon.fill(Qt::transparent);
    for (const std::vector<Row>& rows : cases) {
        qv::StepsList list;
        for (const Row& row : rows) {
            auto* item = new QListWidgetItem(QString::fromLatin1(row.text), &list);
            if (row.bold) {
                QFont font = item->font();
                font.setBold(true);
                item->setFont(font);
            }
            item->setIcon(QIcon(icon));
        }
        EXPECT_EQ(list.sizeHintForColumn(0), list.widestRowWidth())
            << rows.size() << " rows, first " << (rows.empty() ? "" : rows.front().text);
    }
}

} // namespace
