#pragma once

#include "../returns/returntest.h"
#include "app/commands/gainscommands.h"
#include "fields/daynumber.h"
#include "ofxservice.h"
#include "platform/dialogs.h"
#include "platform/http.h"

#include <QDialog>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTableWidget>

#include <functional>
#include <string>
#include <vector>

// The import through the real library and the test service, into a return on the reference
// modules. Dialogs are answered by queued callbacks, in the order the import shows them.
class GainsImportTest : public ReturnTest {
protected:
    static constexpr const char* kPassword = "Tr3e-Top";
    static constexpr const char* kSuccess = "Import Successful!";
    static constexpr const char* kError =
        "There was an Error in the process, your information was not imported!";

    void SetUp() override {
        ReturnTest::SetUp();
        OfxService& service = OfxService::instance();
        ASSERT_EQ("", service.failure());
        useService(service.port(), 10000);
        pf::setHttpExtraCaFile(service.caFile());
        ASSERT_TRUE(doc->OnNewDocument());
    }
    void TearDown() override {
        pf::setHttpExtraCaFile("");
        ReturnTest::TearDown();
    }

    static void useService(int port, int timeoutMs) {
        pf::Profile::app().writeString("Online", "GainsKeeperHost",
                                       "127.0.0.1:" + std::to_string(port));
        pf::Profile::app().writeInt("Online", "GainsKeeperTimeout", timeoutMs);
    }

    static void click(QDialog& dialog, int id) {
        QPushButton* button = pf::dlgItemAs<QPushButton>(&dialog, id);
        ASSERT_NE(nullptr, button) << id;
        button->click();
    }
    // The login dialog: fills both edits and presses Continue.
    static void login(const std::string& id, const std::string& password = kPassword,
                      const std::string& shot = {}) {
        pf::queueDialogCallback([id, password, shot](QDialog& dialog) {
            pf::dlgItemAs<QLineEdit>(&dialog, 1000)->setText(QString::fromStdString(id));
            pf::dlgItemAs<QLineEdit>(&dialog, 1001)->setText(QString::fromStdString(password));
            if (!shot.empty())
                dialog.grab().save(QString::fromStdString(qvtest::artifactDir() + shot));
            click(dialog, 1);
        });
    }
    static void cancelLogin() {
        pf::queueDialogCallback([](QDialog& dialog) { click(dialog, 2); });
    }
    // The Processing dialog reads the answer on its own. Any other dialog taking this turn
    // fails the test instead of waiting for a click that never comes.
    static void processing() {
        pf::queueDialogCallback([](QDialog& dialog) {
            if (dialog.windowTitle() != "Processing") {
                ADD_FAILURE() << "expected the Processing dialog, got "
                              << dialog.windowTitle().toStdString();
                dialog.reject();
            }
        });
    }
    // The selection dialog: `pick` checks rows, then `answer` (1 Yes, 2 No) is pressed.
    void select(std::function<void(QTableWidget&)> pick, int answer = 1) {
        pf::queueDialogCallback([this, pick, answer](QDialog& dialog) {
            QTableWidget* list = pf::dlgItemAs<QTableWidget>(&dialog, 1003);
            ASSERT_NE(nullptr, list);
            rows.clear();
            for (int r = 0; r < list->rowCount(); ++r) {
                std::string row;
                for (int c = 0; c < list->columnCount(); ++c)
                    row += (c ? "|" : "") + list->item(r, c)->text().toStdString();
                rows.push_back(row);
            }
            if (!screenshot.empty())
                dialog.grab().save(QString::fromStdString(qvtest::artifactDir() + screenshot));
            pick(*list);
            click(dialog, answer);
        });
    }
    void selectAll() {
        select([](QTableWidget& list) { click(*static_cast<QDialog*>(list.window()), 1006); });
    }
    static void check(QTableWidget& list, int row) {
        list.item(row, 0)->setCheckState(Qt::Checked);
    }

    int import() { return qv::ImportGains(*doc); }

    // Each worksheet copy as "PROPERTY|ACQUIRED|SOLD|BASIS|SALES|LONGSHORT|WASHSALE|WH", with
    // dates as mm/dd/yyyy and amounts in cents.
    std::vector<std::string> worksheets() const {
        std::vector<std::string> out;
        for (int n = 1; n <= copies("USDCAPGAIN"); ++n)
            out.push_back(worksheet(n));
        return out;
    }
    std::string worksheet(int ordinal) const {
        const auto date = [&](const char* name) -> std::string {
            const std::int32_t d = field("USDCAPGAIN", ordinal, name)->GetDate();
            return d == DATE_VARIOUS ? "Various" : qv::FormatDate(d);
        };
        const auto money = [&](const char* name) {
            return std::to_string(field("USDCAPGAIN", ordinal, name)->GetMoney());
        };
        return text("USDCAPGAIN", ordinal, "PROPERTY") + "|" + date("ACQUIRED") + "|" +
               date("SOLD") + "|" + money("BASIS") + "|" + money("SALES") + "|" +
               text("USDCAPGAIN", ordinal, "LONGSHORT") + "|" +
               (field("USDCAPGAIN", ordinal, "WASHSALE")->IsSet() ? "wash" : "-") + "|" +
               money("WH");
    }
    // Whether the import marked the field as the user's own entry.
    bool entered(int ordinal, const char* name) const {
        CField* f = field("USDCAPGAIN", ordinal, name);
        return f->TestFlag(FF_ENTERED) != 0 && f->TestFlag(FF_HASVALUE) != 0;
    }

    std::vector<std::string> rows; // the selection list as last shown
    std::string screenshot;        // a PNG of the selection dialog for people to look at
};
