/*
 * Builds the layout records and the fixture that the form view tests share. The helpers make
 * header, text, entry and check records in twips, with box given as top, left, negative height and
 * width. FormViewTest writes the records into the program directory's federal data file and loads
 * the modules on it with an empty return, then opens a page and drives it with its key, click and
 * type helpers. start must come before open, and open must come before any helper that uses page.
 */
#pragma once

#include "../modules/moduletestsupport.h"

#include "modules/taxmodule.h"
#include "platform/dctypes.h"
#include "platform/messagebox.h"
#include "storage/memdatafile.h"
#include "testenv.h"
#include "views/formlayout.h"
#include "views/formpagewnd.h"

#include <quorva/field.h>
#include <quorva/formcopy.h>
#include <quorva/formmanager.h>

#include "fields/fieldedit.h"
#include <QApplication>
#include <QScrollBar>
#include <QTest>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace fvtest {

using qv::LayoutRecord;

// The defaults give a page 15840 twips tall (stored negative) and 12240 wide, cream with black
// text.
inline LayoutRecord header(int height = -15840, int width = 12240) {
    LayoutRecord r;
    r.kind = qv::LK_HEADER;
    r.pageHeight = height;
    r.pageWidth = width;
    r.bgColor = pf::RGB(239, 231, 214);
    r.textColor = pf::RGB(0, 0, 0);
    r.font = {0, 8, 0, 4};
    return r;
}

// Text boxes are 240 twips tall, with the height stored negative.
inline LayoutRecord text(const std::string& s, int top, int left, int width = 2880,
                         qv::LayoutFont font = {0, 8, 0, 4}) {
    LayoutRecord r;
    r.kind = qv::LK_TEXT;
    r.text = s;
    r.box = {top, left, -240, width};
    r.font = font;
    return r;
}

// Entry boxes are 300 twips tall, and the control number and flags are narrowed to 16 bits.
inline LayoutRecord entry(const std::string& name, int control, int top, int left, int width = 1800,
                          unsigned flags = 0) {
    LayoutRecord r;
    r.kind = qv::LK_ENTRY;
    r.fieldName = name;
    r.controlNumber = std::uint16_t(control);
    r.box = {top, left, -300, width};
    r.layoutFlags = std::uint16_t(flags);
    return r;
}

// Check boxes are 200 by 1440 twips and carry the label "Check".
inline LayoutRecord check(const std::string& name, int control, int top, int left) {
    LayoutRecord r;
    r.kind = qv::LK_CHECK;
    r.fieldName = name;
    r.controlNumber = std::uint16_t(control);
    r.box = {top, left, -200, 1440};
    r.label = "Check";
    return r;
}

// Module tests whose federal data file carries layouts made for the test: the program
// directory's FEDERAL.DAT is replaced by a copy holding them before the modules load.
class FormViewTest : public ModuleListTest {
protected:
    // Each named form gets its layout replaced, or removed when its list is empty; the old file is
    // deleted before Save writes the new one, and any failed step stops the test.
    void install(const std::map<std::string, std::vector<LayoutRecord>>& layouts) {
        const std::string path = qvtest::env().progDir + "FEDERAL.DAT";
        CMemDataFile data;
        ASSERT_EQ(1, data.Open(path));
        for (const auto& [name, records] : layouts) {
            if (records.empty()) { // the form has no layout at all
                data.Remove(name);
                continue;
            }
            const std::string bytes = qv::EncodeLayout(records);
            ASSERT_EQ(1, data.Put(name, bytes.data(), std::uint32_t(bytes.size())));
        }
        data.Close(false);
        std::filesystem::remove(path);
        ASSERT_EQ(1, data.Save(path));
    }

    // install runs before load so the modules read the changed file.
    void start(const std::map<std::string, std::vector<LayoutRecord>>& layouts) {
        install(layouts);
        load({});
        ASSERT_EQ(1, modules.InitEmptyReturn());
        fm = modules.federal()->formManager();
    }

    int form(const char* name) { return fm->FindForm(name); }
    // Looks the name up in the copy's form and returns that copy's field.
    CField* field(CFormCopy* copy, const char* name) {
        return copy->GetField(fm->FindField(copy->GetFormIndex(), name, 0));
    }

    // A main-view page of 800 by 600 pixels on the copy, with the focus placed.
    qv::CFormPageWnd& open(const char* formName, int copy = 1) {
        // Replacing the window destroys the previous one, together with the page parented to it.
        m_window = std::make_unique<QWidget>();
        m_window->resize(800, 600);
        page = new qv::CFormPageWnd(modules, m_window.get());
        page->resize(800, 600);
        page->onMarkModified = [this] { ++modifiedMarks; };
        m_window->show();
        m_window->activateWindow();
        // The window must be active for key clicks to reach the editor.
        EXPECT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
        qv::FieldRef ref{1, std::uint16_t(form(formName)), std::uint16_t(copy), 0};
        page->OpenCopy(ref);
        QApplication::processEvents(); // the posted UM_GOTO_FIELD
        return *page;
    }

    // The centre of a record's box in viewport pixels.
    QPoint centre(int control) const {
        // For example, a centre at x 1620 and y -870 maps to (1745 / 15, 1370 / 15), that is (116,
        // 91), before scrolling is subtracted.
        const LayoutRecord* r = page->recordOf(control);
        const qv::LayoutBounds b = qv::Normalize(r->box);
        const int x = (b.left + b.right) / 2, y = (b.top + b.bottom) / 2;
        return {(x + 125) / 15 - page->horizontalScrollBar()->value(),
                (500 - y) / 15 - page->verticalScrollBar()->value()};
    }

    void key(int k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        // Keys go to the editor while it shows, and otherwise to the page, as when the Exit box
        // holds the focus.
        QWidget* target = page->editor()->isVisibleTo(page->viewport())
                              ? static_cast<QWidget*>(page->editor())
                              : static_cast<QWidget*>(page);
        QTest::keyClick(target, Qt::Key(k), mods);
    }
    void clickAt(int control) {
        QTest::mouseClick(page->viewport(), Qt::LeftButton, Qt::NoModifier, centre(control));
    }
    void type(const char* s) {
        // Selecting everything first makes the typed text replace the box's value.
        page->editor()->selectAll();
        QTest::keyClicks(page->editor(), QString::fromLatin1(s));
    }

    void TearDown() override {
        // The page goes with its window before the modules are torn down.
        m_window.reset();
        ModuleListTest::TearDown();
    }

    CFormManager* fm = nullptr;
    qv::CFormPageWnd* page = nullptr;
    // Counts the page's onMarkModified calls.
    int modifiedMarks = 0;

private:
    std::unique_ptr<QWidget> m_window;
};

} // namespace fvtest
