#include "app/frame/mainframe.h"
#include "app/frame/taxapp.h"
#include "app/hosts/interviewviewhost.h"
#include "core/appseams.h"
#include "core/historylist.h"
#include "html/window/htmlwindow.h"
#include "modules/modulelist.h"
#include "modules/taxmodule.h"
#include "platform/text.h"
#include "script/interviewengine.h"
#include "testenv.h"
#include "views/stepspanel.h"
#include "views/taxview.h"

#include <quorva/field.h>
#include <quorva/formcopy.h>
#include <quorva/formmanager.h>

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

namespace fs = std::filesystem;

namespace {

void install(const char* name) {
    fs::copy_file(qvtest::fixture(std::string("e2e/") + name), qvtest::env().progDir + name,
                  fs::copy_options::overwrite_existing);
}

std::string shown(qv::InterviewViewHost& host) {
    Question* q = host.engine().currentQuestion();
    return q ? q->name : std::string();
}

// Types into the page's first edit box as a user would.
void typeIntoFirstEdit(CTaxView& view, const QString& text) {
    for (QWidget* stop : view.page()->tabStops()) {
        if (stop->isVisible() && stop->focusPolicy() != Qt::NoFocus) {
            stop->setFocus();
            QTest::keyClicks(stop, text);
            return;
        }
    }
    ADD_FAILURE() << "no edit box on the page";
}

std::string text(CFormManager* fed, const char* name) {
    const int form = fed->FindForm("USF1040");
    CFormCopy* copy = fed->GetFormCopy(form, 1);
    CField* field = copy->GetField(fed->FindField(form, name, 0));
    char buffer[128] = {};
    field->GetText(buffer, sizeof buffer);
    return buffer;
}

TEST(InterviewJourney, ContinueBackAndStepsPanelThroughTheRealProgram) {
    install("IV_USInterview.ivs");
    install("Topics.ivs");
    qv::CTaxApp app;
    ASSERT_TRUE(app.InitInstance(qv::CTaxApp::parseArguments(QStringList{"quorva02"})));
    QApplication::processEvents();
    qv::InterviewViewHost& host = *app.interview();
    CTaxView* view = host.currentView();
    ASSERT_NE(nullptr, view);
    EXPECT_EQ(static_cast<QWidget*>(view), app.mainFrame()->mainView());
    EXPECT_EQ("HomePage", shown(host));
    EXPECT_EQ(7, view->stepsPanel()->list()->count());
    EXPECT_EQ(0, view->stepsPanel()->selectedRow());

    // Five pages, typing into each page's field and pressing Continue.
    CFormManager* fed = app.modules().federal()->formManager();
    const std::vector<std::pair<std::string, QString>> typed = {{"Names", "Ada"},
                                                                {"Interest", "120"},
                                                                {"Refunds", "35"},
                                                                {"Alimony", "900"},
                                                                {"Gains", "7"}};
    QTest::mouseClick(view->continueButton(), Qt::LeftButton);
    for (const auto& [page, value] : typed) {
        ASSERT_EQ(page, shown(host));
        typeIntoFirstEdit(*view, value);
        QTest::mouseClick(view->continueButton(), Qt::LeftButton);
        QApplication::processEvents();
    }
    EXPECT_EQ("Finish", shown(host));
    EXPECT_EQ("ADA", pf::upper(text(fed, "FNAME")));
    EXPECT_EQ("120", text(fed, "L8b").substr(0, 3));
    EXPECT_EQ("7", text(fed, "L14").substr(0, 1));

    // Back twice through the history's pages.
    qv::HistoryList& history = app.history();
    for (const char* expected : {"Gains", "Alimony"}) {
        const int index = history.index() - 1;
        ASSERT_GE(index, 0);
        const std::optional<Question> page = history.at(std::size_t(index)).page;
        ASSERT_TRUE(page.has_value());
        history.setIndex(index);
        app.seams().reopenInterviewPage(*page, false);
        EXPECT_EQ(expected, shown(host));
    }
    EXPECT_EQ(view, host.currentView());

    // The steps panel jumps to a topic and marks the shown page's row.
    QListWidget* list = view->stepsPanel()->list();
    const QRect row = list->visualItemRect(list->item(4));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
    EXPECT_EQ("Alimony", shown(host));
    list->scrollToItem(list->item(2));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(2)).center());
    EXPECT_EQ("Interest", shown(host));
    EXPECT_EQ(2, view->stepsPanel()->selectedRow());

    QApplication::processEvents();
    const QPixmap shot = app.mainFrame()->grab();
    fs::create_directories(qvtest::artifactDir());
    EXPECT_TRUE(shot.save(QString::fromStdString(qvtest::artifactDir() + "interview_journey.png")));
    app.ExitInstance();
}

} // namespace
