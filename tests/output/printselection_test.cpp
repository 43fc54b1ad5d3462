// Print selection on the reference modules: what each request puts on the print list for
// what the user typed in its dialog, the questions and messages on the way, and the print
// view that previews and then prints the same pages.
#include "returntest.h"

#include "app/frame/taxapp.h"
#include "html/help/helparchivereader.h"
#include "html/window/htmlwindow.h"
#include "output/formcastdialog.h"
#include "output/pagewindowprint.h"
#include "output/printselection.h"
#include "output/unavailableformsdlg.h"
#include "platform/appprinter.h"
#include "platform/dialogs.h"

#include <quorva/printitem.h>
#include <quorva/printmanager.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using qv::CFormcastDialog;

class PrintSelectionTest : public ReturnTest {
protected:
    // Runs the base setup first, then requires InitEmptyReturn to return 1 before the selection is
    // built; a different value ends the case here, so no test runs on a half-made return.
    void SetUp() override {
        ReturnTest::SetUp();
        ASSERT_EQ(1, modules.InitEmptyReturn());
        selection = std::make_unique<qv::PrintSelection>(modules, *store);
        // Replaces the print view: each run adds one to runs, keeps the preview flag and appends
        // every item pointer the store holds at that moment, then reports 1. Cases that need real
        // pages set runView to an empty function instead.
        selection->runView = [this](bool preview) {
            ++runs;
            lastPreview = preview;
            for (int i = 0; i < store->GetPrintItemCount(); ++i)
                printed.push_back(store->GetPrintItem(i));
            return 1;
        };
        // A print dialog keeps its choices for the rest of the run; each case starts from the
        // program's first settings, whatever an earlier case in this process chose.
        pf::appPrinter().setOutputFileName(QString());
        pf::appPrinter().setPageOrientation(QPageLayout::Portrait);
        // Portrait Letter is what the orientation and paper questions look for, so no question box
        // appears unless a case changes these settings itself, as the paper-size case does.
        pf::appPrinter().setPageSize(QPageSize(QPageSize::Letter));
    }
    void activateIllinois() { il()->SetActive(true); }

    // Answers the next print dialog: `fill` sets its controls, then OK.
    void answerDialog(std::function<void(CFormcastDialog&)> fill) {
        // The callback runs when the next dialog opens. The reference dynamic_cast throws
        // std::bad_cast if that dialog is not a CFormcastDialog, and accept() closes it as OK
        // after fill has set its controls.
        pf::queueDialogCallback([fill](QDialog& d) {
            auto& dialog = dynamic_cast<CFormcastDialog&>(d);
            fill(dialog);
            dialog.accept();
        });
    }
    // A failed ASSERT here returns only from this helper, as googletest does for fatal failures in
    // helpers. The calling case goes on, and the streamed id shows which control was missing or
    // disabled.
    static void type(QDialog& d, int id, const char* text) {
        auto* edit = pf::dlgItemAs<QLineEdit>(&d, id);
        ASSERT_NE(nullptr, edit) << id;
        ASSERT_TRUE(edit->isEnabled()) << id;
        edit->setText(QString::fromLatin1(text));
    }
    // Items of the last run, by the module that made them.
    int itemsOf(CTaxModule* module) const {
        // Compares each recorded item's print manager with the module's. The bool adds as 0 or 1,
        // so the sum is the count of that module's items in the runs since printed was last
        // cleared.
        int n = 0;
        for (CPrintItem* item : printed)
            n += item->GetPrintManager() == module->printManager();
        return n;
    }
    // Measures how many items one return of the module adds. The list is reset before and after,
    // so the count starts from zero and the case starts with an empty store; copy counts are
    // checked as multiples of this number.
    int itemsOfOneReturn(CTaxModule* module) {
        store->ResetPrintItems();
        module->printManager()->AddReturn();
        const int n = store->GetPrintItemCount();
        store->ResetPrintItems();
        return n;
    }
    // Finds the module that owns the form name, then that form's copy by ordinal; the default
    // ordinal 1 asks for the first copy.
    CFormCopy* copyOf(const char* form, int ordinal = 1) {
        CTaxModule* m = modules.FindByFormName(form);
        return m->formManager()->GetFormCopy(m->formManager()->FindForm(form), ordinal);
    }

    std::unique_ptr<qv::PrintSelection> selection;
    // Holds items from every run since the last clear(), so cases with several runs clear it
    // between them.
    std::vector<CPrintItem*> printed;
    int runs = 0;
    bool lastPreview = false;
};

// Typing 40 and 40 gives 16 federal copies but all 40 state copies, so the federal total is 16 ×
// federalItems. The profile keys Print/Federal and Print/State then hold the counts actually used,
// 16 and not 40.
TEST_F(PrintSelectionTest, FederalCopiesStopAtSixteenWhileStateCopiesDoNot) {
    activateIllinois();
    const int federalItems = itemsOfOneReturn(modules.federal());
    const int stateItems = itemsOfOneReturn(il());
    ASSERT_GT(federalItems, 0);
    ASSERT_GT(stateItems, 0);
    const struct {
        const char* federal;
        const char* state;
        int federalCopies, stateCopies;
    } cases[] = {{"40", "40", 16, 40}, {"15", "0", 15, 0}, {"16", "2", 16, 2}, {"0", "1", 0, 1}};
    for (const auto& c : cases) {
        // runView appends and never clears, so each row starts with an empty record.
        printed.clear();
        // Capturing c by reference holds because the callback runs inside PrintReturn, within this
        // same loop pass.
        answerDialog([&](CFormcastDialog& d) {
            type(d, CFormcastDialog::IdCopies, c.federal);
            type(d, CFormcastDialog::IdStateCopies, c.state);
        });
        // nullptr asks for the whole return rather than a single module's return.
        selection->PrintReturn(nullptr, true);
        EXPECT_EQ(c.federalCopies * federalItems, itemsOf(modules.federal())) << c.federal;
        EXPECT_EQ(c.stateCopies * stateItems, itemsOf(il())) << c.state;
        // The default of -1 makes a missing key fail the comparison instead of matching a zero
        // count.
        EXPECT_EQ(c.federalCopies, pf::Profile::app().getInt("Print", "Federal", -1));
        EXPECT_EQ(c.stateCopies, pf::Profile::app().getInt("Print", "State", -1));
    }
}

// The stored State value of 5 must survive: with the state copies control disabled, the dialog's
// state count is neither used nor written back.
TEST_F(PrintSelectionTest, WithOnlyTheFederalModuleTheStateCopiesAreOff) {
    pf::Profile::app().writeInt("Print", "State", 5);
    bool stateEnabled = true;
    answerDialog([&](CFormcastDialog& d) { stateEnabled = d.stateEnabled(); });
    selection->PrintReturn(nullptr, true);
    EXPECT_FALSE(stateEnabled);
    EXPECT_EQ(1, runs);
    // One run holding exactly one federal return's items shows that the default federal count is
    // one copy and that no state items are added.
    EXPECT_EQ(itemsOfOneReturn(modules.federal()), int(printed.size()));
    EXPECT_EQ(5, pf::Profile::app().getInt("Print", "State", -1)); // not written when off
}

TEST_F(PrintSelectionTest, AStateReturnFromItsPageCommandPrintsOnlyThatState) {
    activateIllinois();
    const int oneReturn = itemsOfOneReturn(il());
    int federal = -1, state = -1;
    answerDialog([&](CFormcastDialog& d) {
        federal = d.copies();
        state = d.stateCopies();
    });
    // Passing the module with false opens the dialog at 0 federal and 1 state copy, which the
    // callback reads before OK.
    selection->PrintReturn(il(), false);
    EXPECT_EQ(0, federal);
    EXPECT_EQ(1, state);
    EXPECT_EQ(0, itemsOf(modules.federal()));
    EXPECT_EQ(oneReturn, itemsOf(il()));
    // The state return prints from its official page, with its barcode.
    ASSERT_FALSE(printed.empty());
    EXPECT_NE(PIK_LAYOUT, printed[0]->GetKind());
    int barcodes = 0;
    // Element types are compared after masking to their low 16 bits; exactly one barcode element
    // must be on the first item.
    for (int i = 0; i < printed[0]->GetElementCount(); ++i)
        barcodes += (printed[0]->GetElement(i)->GetType() & 0xFFFF) == PET_BARCODE_DRAW;
    EXPECT_EQ(1, barcodes);
}

TEST_F(PrintSelectionTest, AFormWithoutAnImagePrintsFromItsLayoutWithoutADetailsBox) {
    CFormCopy* w2 =
        modules.federal()->formManager()->AddFormCopy(federal()->FindForm("USDW2"), 1, 0);
    ASSERT_NE(nullptr, w2);
    // CanPrintForm gives 0 for this W-2 copy, and the dialog template, items and kind below follow
    // from that.
    ASSERT_EQ(0, modules.federal()->CanPrintForm(w2->GetFormIndex()));
    int shownTemplate = 0;
    bool detailsBox = true;
    answerDialog([&](CFormcastDialog& d) {
        shownTemplate = d.templateId();
        detailsBox = d.hasDetails();
        type(d, CFormcastDialog::IdCopies, "2");
    });
    selection->PrintForm(w2, true);
    EXPECT_EQ(CFormcastDialog::kPrintFormNoDetails, shownTemplate);
    EXPECT_FALSE(detailsBox);
    // Two typed copies give two layout items, each pointing back to the same w2 copy: one item per
    // copy for this form.
    ASSERT_EQ(2u, printed.size());
    EXPECT_EQ(PIK_LAYOUT, printed[0]->GetKind());
    EXPECT_EQ(w2, printed[0]->GetItemCopy());

    // A form with an image gets the form dialog with its details box and its title.
    printed.clear();
    std::string title;
    answerDialog([&](CFormcastDialog& d) {
        shownTemplate = d.templateId();
        detailsBox = d.hasDetails();
        title = d.windowTitle().toStdString();
    });
    // Form 1040 takes the other path: the full form dialog with its details box, titled after the
    // form, and a first item that is not a layout item.
    selection->PrintForm(copyOf("USF1040"), true);
    EXPECT_EQ(CFormcastDialog::kPrintForm, shownTemplate);
    EXPECT_TRUE(detailsBox);
    EXPECT_EQ("Print Form 1040", title);
    ASSERT_FALSE(printed.empty());
    EXPECT_NE(PIK_LAYOUT, printed[0]->GetKind());
}

TEST_F(PrintSelectionTest, AnEmptyCustomPrintDoesNothingAndSaysNothing) {
    modules.federal()->formManager()->AddFormCopy(federal()->FindForm("USDW2"), 1, 0);
    int entries = 0;
    answerDialog(
        [&](CFormcastDialog& d) { entries = d.formsList()->count() + d.documentsList()->count(); });
    selection->CustomPrint();
    EXPECT_GT(entries, 0);
    // No run and no message box: an empty choice ends Custom Print quietly.
    EXPECT_EQ(0, runs);
    EXPECT_TRUE(qvtest::shownBoxes().empty());
}

TEST_F(PrintSelectionTest, CustomPrintRemembersTheCheckedCopiesOfTheReturn) {
    setText("USF1040", 1, "SSN", "123-45-6789");
    modules.federal()->formManager()->AddFormCopy(federal()->FindForm("USDW2"), 1, 0);
    std::vector<std::string> texts;
    answerDialog([&](CFormcastDialog& d) {
        QListWidget* docs = d.documentsList();
        for (int i = 0; i < docs->count(); ++i) {
            texts.push_back(docs->item(i)->text().toStdString());
            // Only entries whose text contains "W-2" are checked; every entry's text is kept for
            // the listing check at the end.
            if (docs->item(i)->text().contains("W-2"))
                docs->item(i)->setCheckState(Qt::Checked);
        }
        type(d, CFormcastDialog::IdCopies, "20"); // custom copies are not limited
    });
    selection->CustomPrint();
    ASSERT_EQ(1, runs);
    // One checked W-2 at 20 copies gives 20 layout items. The 16-copy limit of the return path
    // does not apply here.
    EXPECT_EQ(20u, printed.size());
    EXPECT_EQ(PIK_LAYOUT, printed[0]->GetKind());
    bool checkedAgain = false;
    // The second dialog is only inspected; its W-2 entry must still be checked from the first run.
    answerDialog([&](CFormcastDialog& d) {
        QListWidget* docs = d.documentsList();
        for (int i = 0; i < docs->count(); ++i)
            if (docs->item(i)->text().contains("W-2"))
                checkedAgain = docs->item(i)->checkState() == Qt::Checked;
    });
    selection->CustomPrint();
    EXPECT_TRUE(checkedAgain);
    for (const std::string& t : texts)
        EXPECT_EQ(std::string::npos, t.find("Form 1040 -")) << "1040 is never listed: " << t;
}

TEST_F(PrintSelectionTest, TwoStopPrintTextsRunTogether) {
    activateIllinois();
    CField* federalStop = field("USF1040", 1, "StopPrint");
    CField* federalText = field("USF1040", 1, "NoFormText");
    CField* stateStop = field("ILSummary", 1, "StopPrint");
    CField* stateText = field("ILSummary", 1, "NoFormText");
    ASSERT_TRUE(federalStop && federalText && stateStop && stateText);
    federalStop->SetChecked(1);
    federalText->SetText("Form 8606, Form 8615, ");
    stateStop->SetChecked(1);
    stateText->SetText("Schedule ICR");
    // The federal text ends in ", ", so appending the state text gives one comma list, federal
    // first. Asking for the module alone returns only its own text.
    EXPECT_EQ("Form 8606, Form 8615, Schedule ICR", selection->UnavailableForms(nullptr));
    EXPECT_EQ("Schedule ICR", selection->UnavailableForms(il()));
    std::string shown;
    pf::queueDialogCallback([&](QDialog& d) {
        // The joined list is shown split at each ", ": "Form 8606, Form 8615, Schedule ICR"
        // becomes three lines. done(2) closes the box without printing.
        shown = pf::dlgItem(&d, 1254)->property("plainText").toString().toStdString();
        d.done(2);
    });
    selection->PrintReturn(nullptr, true);
    EXPECT_EQ("Form 8606\nForm 8615\nSchedule ICR", shown);
    EXPECT_EQ(0, runs); // Cancel abandons printing
}

TEST_F(PrintSelectionTest, PaperSizeIsAskedOnlyAfterTheOrientationAnswerNo) {
    // Landscape A4 trips both questions. The expected boxes and dialogs are queued in the order
    // they must appear.
    pf::appPrinter().setPageOrientation(QPageLayout::Landscape);
    pf::appPrinter().setPageSize(QPageSize(QPageSize::A4));
    answerDialog([](CFormcastDialog&) {});
    qvtest::expectBox("The printer is not using portrait orientation.\n\nIt is recommended to "
                      "switch to portrait orientation to print correctly.\nTo change this setting "
                      "click the Properties button in the Print Return window.\n\nDo you want to "
                      "change the printer settings now?",
                      pf::IDYES);
    // Yes on the orientation question reopens the print dialog, so a second dialog answer is
    // queued before the question repeats.
    answerDialog([](CFormcastDialog&) {}); // Yes shows the dialog again
    qvtest::expectBox("The printer is not using portrait orientation.\n\nIt is recommended to "
                      "switch to portrait orientation to print correctly.\nTo change this setting "
                      "click the Properties button in the Print Return window.\n\nDo you want to "
                      "change the printer settings now?",
                      pf::IDNO);
    // Only after No comes the paper size; No again prints as set.
    qvtest::expectBox("The printer is not using letter size paper.\n\nIt is recommended to switch "
                      "to 8\xBD x 11 inch letter size paper to print correctly.\nTo change this "
                      "setting click the Properties button in the Print Return window.\n\nDo you "
                      "want to change the printer settings now?",
                      pf::IDNO);
    // The run order is dialog, orientation Yes, dialog, orientation No, paper No, print: three
    // boxes in all and one run.
    selection->PrintReturn(nullptr, true);
    EXPECT_EQ(1, runs);
    EXPECT_EQ(3u, qvtest::shownBoxes().size());
}

TEST_F(PrintSelectionTest, TheDialogListsThePrintersAndAPdfFileByName) {
    const std::string pdf = qvtest::env().root + "chosen.pdf";
    QStringList choices;
    QString shownFile;
    answerDialog([&](CFormcastDialog& d) {
        for (int i = 0; i < d.printerCombo()->count(); ++i)
            choices << d.printerCombo()->itemText(i);
        // The last combo entry is the PDF choice; picking it with a path makes the printer write a
        // PDF file at that path.
        d.printerCombo()->setCurrentIndex(d.printerCombo()->count() - 1);
        shownFile = d.pdfFileEdit()->text();
        d.pdfFileEdit()->setText(QString::fromStdString(pdf));
    });
    selection->PrintReturn(nullptr, false);
    ASSERT_FALSE(choices.isEmpty());
    EXPECT_EQ(CFormcastDialog::kPdfChoice, choices.last().toStdString());
    // Before any change, the file edit already proposes a name ending in "Quorva 2002.pdf".
    EXPECT_TRUE(shownFile.endsWith("Quorva 2002.pdf")) << shownFile.toStdString();
    EXPECT_EQ(QPrinter::PdfFormat, pf::appPrinter().outputFormat());
    EXPECT_EQ(pdf, pf::appPrinter().outputFileName().toStdString());

    // A PDF file without a name is refused with a message; the dialog stays.
    pf::queueDialogCallback([](QDialog& d) {
        auto& dialog = dynamic_cast<CFormcastDialog&>(d);
        dialog.printerCombo()->setCurrentIndex(dialog.printerCombo()->count() - 1);
        dialog.pdfFileEdit()->clear();
        dialog.accept();
        // With an empty file name, accept() must not leave the dialog both accepted and hidden.
        // The refusal box is answered by the expectBox queued next, and reject() then ends the
        // request, so runs stays at 1.
        EXPECT_FALSE(dialog.result() == QDialog::Accepted && !dialog.isVisible());
        dialog.reject();
    });
    qvtest::expectBox("Please enter the name of the PDF file to print to.", pf::IDOK);
    selection->PrintReturn(nullptr, false);
    EXPECT_EQ(1, runs);
}

TEST_F(PrintSelectionTest, WithoutThePrintingLibraryTheJobEndsWithItsMessage) {
    // Without FORMCAST.so in the program folder the view cannot start: RunPrintView returns -1
    // after a stop-icon box, and the list it was given is emptied anyway.
    std::filesystem::remove(qvtest::env().progDir + "FORMCAST.so");
    store->ResetPrintItems();
    modules.federal()->printManager()->AddReturn();
    qvtest::expectBox("Unable to load Formcast module.\n\nPlease reinstall the application.",
                      pf::IDOK, pf::MB_OK | pf::MB_ICONSTOP);
    EXPECT_EQ(-1, qv::PrintSelection::RunPrintView(modules, *store, false));
    EXPECT_EQ(0, store->GetPrintItemCount());
}

// Runs pdfinfo, waits up to 60000 ms, and reads the number after "Pages:" (mid(6) skips those six
// characters). It returns -1 when the tool gives no such line.
int pdfPages(const std::string& pdf) {
    QProcess p;
    p.start("pdfinfo", {QString::fromStdString(pdf)});
    p.waitForFinished(60000);
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    for (const QString& line : out.split('\n'))
        if (line.startsWith("Pages:"))
            return line.mid(6).trimmed().toInt();
    return -1;
}

TEST_F(PrintSelectionTest, PreviewThenPrintPrintsTheSamePagesWithoutASecondDialog) {
    const std::string pdf = qvtest::env().root + "previewed.pdf";
    // An empty runView lets the real view run, so the PDF gets pages and the store is reset at the
    // end.
    selection->runView = {};
    // Preview set to 1 in the profile makes the dialog open with preview on, which the callback
    // checks.
    pf::Profile::app().writeInt("Print", "Preview", 1);
    answerDialog([&](CFormcastDialog& d) {
        EXPECT_TRUE(d.preview());
        d.printerCombo()->setCurrentIndex(d.printerCombo()->count() - 1);
        d.pdfFileEdit()->setText(QString::fromStdString(pdf));
    });
    bool previewShown = false;
    pf::queueDialogCallback([&](QDialog& d) {
        previewShown = d.windowTitle() == "Print Preview";
        // Clicks the preview window's control with id 0xE304 by invoking its click slot; printing
        // then goes on from the preview.
        pf::dlgItem(&d, 0xE304)->metaObject()->invokeMethod(pf::dlgItem(&d, 0xE304), "click");
    });
    selection->PrintForm(copyOf("USF1040"), true);
    EXPECT_TRUE(previewShown);
    // No callback is left over, so no second print dialog was shown.
    EXPECT_EQ(0u, pf::pendingDialogCallbacks());
    EXPECT_EQ(3, pdfPages(pdf));              // both pages of Form 1040 and its barcode page
    EXPECT_EQ(0, store->GetPrintItemCount()); // the view resets the list at its end
}

// The consent page is a topic of the tax guide: it comes after the form on paper.
TEST_F(PrintSelectionTest, SignatureAuthorizationPrintsTheConsentPageFromTheTaxGuide) {
    const std::string pdf = qvtest::env().root + "sigauth.pdf";
    // The tax guide reader is installed before printing so the consent topic can be read. It is
    // cleared right after, so later cases do not share it.
    qv::InstallHelpArchiveReader();
    selection->runView = {};
    answerDialog([&](CFormcastDialog& d) {
        d.printerCombo()->setCurrentIndex(d.printerCombo()->count() - 1);
        d.pdfFileEdit()->setText(QString::fromStdString(pdf));
    });
    selection->PrintSignatureAuthorization(false);
    HtmlWindow::setArchiveReader(nullptr);
    const std::string txt = qvtest::env().root + "sigauth.txt";
    // pdftotext -raw writes the PDF's text to a file; exit status 0 is required before searching
    // it for the consent heading.
    ASSERT_EQ(0, std::system(("pdftotext -raw '" + pdf + "' '" + txt + "'").c_str()));
    std::stringstream text;
    text << std::ifstream(txt).rdbuf();
    EXPECT_NE(std::string::npos, text.str().find("Consent to use a self-selected PIN"));
    EXPECT_GE(pdfPages(pdf), 2);
}

// The warning's update button starts the program's update check instead of printing.
TEST_F(PrintSelectionTest, TheUnavailableFormsUpdateButtonStartsTheUpdateCheck) {
    CField* stop = field("USF1040", 1, "StopPrint");
    ASSERT_NE(nullptr, stop);
    stop->SetChecked(1);
    field("USF1040", 1, "NoFormText")->SetText("Form 8606");
    int checks = 0;
    // Replaces the update check with a counter so the button's effect can be seen without starting
    // a real check.
    selection->checkForUpdates = [&] { ++checks; };
    pf::queueDialogCallback([](QDialog& d) {
        pf::dlgItem(&d, qv::UnavailableFormsDlg::kCheckForUpdates)
            ->metaObject()
            ->invokeMethod(pf::dlgItem(&d, qv::UnavailableFormsDlg::kCheckForUpdates), "click");
    });
    // The warning box opens first; its button must start one check and no print run.
    selection->PrintReturn(nullptr, true);
    EXPECT_EQ(1, checks);
    EXPECT_EQ(0, runs);
}

// Custom Print's one entry for the main federal form prints the Form 1040 the return files,
// whatever the return is.
TEST_F(PrintSelectionTest, CustomPrintsFormEntryPrintsTheForm1040) {
    field("USF1040", 1, "FS")->SetChoice(1);
    answerDialog([](CFormcastDialog& d) {
        QListWidget* forms = d.formsList();
        for (int i = 0; i < forms->count(); ++i) {
            // Only the main federal entry is checked, and every document is unchecked, so exactly
            // one item may result.
            const bool main = forms->item(i)->text().endsWith("Form 1040, 1040A or 1040EZ");
            forms->item(i)->setCheckState(main ? Qt::Checked : Qt::Unchecked);
        }
        for (int i = 0; i < d.documentsList()->count(); ++i)
            d.documentsList()->item(i)->setCheckState(Qt::Unchecked);
    });
    selection->CustomPrint();
    ASSERT_EQ(1u, printed.size());
    CFormCopy* copy = printed[0]->GetItemCopy();
    ASSERT_NE(nullptr, copy);
    EXPECT_EQ(federal()->FindForm("USF1040"), copy->GetFormIndex());
    // The single item is the return's Form 1040 copy with three pages.
    EXPECT_EQ(3, printed[0]->GetPageCount()); // its two pages and its barcode page
}

// A page window prints through the program's dialog to a PDF file; a file that cannot be
// written says so, and the next job works: no job leaves the printer refusing the rest.
TEST_F(PrintSelectionTest, APageWindowPrintsToAPdfAndAFailedJobDoesNotStopTheNext) {
    HtmlWindow page;
    page.resize(640, 480);
    ASSERT_TRUE(page.LoadText("<html><body><h1>Loan schedule</h1><p>Payment 1</p></body></html>"));
    const std::string root = qvtest::env().root;
    // The middle path cannot be written; it must fail with its message, and the third job must
    // still print.
    const struct {
        std::string file;
        bool printed;
    } cases[] = {
        {root + "first.pdf", true},
        {"/nonexistent/folder/schedule.pdf", false},
        {root + "after.pdf", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        QStringList choices;
        answerDialog([&](CFormcastDialog& d) {
            for (int i = 0; i < d.printerCombo()->count(); ++i)
                choices << d.printerCombo()->itemText(i);
            d.printerCombo()->setCurrentIndex(d.printerCombo()->count() - 1);
            d.pdfFileEdit()->setText(QString::fromStdString(c.file));
        });
        // The box is queued only for the failing case; a printed case must show no box.
        if (!c.printed)
            qvtest::expectBox("Unable to write the PDF file \"" + c.file +
                                  "\".\n\nCheck that its folder exists and that you may write "
                                  "there, or choose another file in the Print window.",
                              pf::IDOK);
        EXPECT_EQ(c.printed, qv::PrintPageWindow(page, nullptr));
        // Each call's dialog must still offer the PDF choice last, including the one after the
        // failure.
        EXPECT_EQ(CFormcastDialog::kPdfChoice, choices.last().toStdString());
        if (c.printed) {
            EXPECT_GE(pdfPages(c.file), 1);
        }
    }
    // Rejecting the dialog makes PrintPageWindow return false with no box queued.
    pf::queueDialogCallback([](QDialog& d) { d.reject(); });
    EXPECT_FALSE(qv::PrintPageWindow(page, nullptr)); // cancelled: no job, no message
}

// A table wider than the page (a report's many columns of long words) prints whole: the page
// is drawn smaller, so its last column is on the paper.
TEST_F(PrintSelectionTest, AReportWiderThanThePagePrintsItsLastColumn) {
    HtmlWindow page;
    page.resize(640, 480);
    std::string row;
    // Nine cells of long unbroken words make a row wider than the page.
    for (int c = 1; c <= 9; ++c)
        row += "<td>Column" + std::to_string(c) + "WithALongUnbrokenHeading</td>";
    ASSERT_TRUE(
        page.LoadText("<html><body><table border=1><tr>" + row + "</tr></table></body></html>"));
    const std::string pdf = qvtest::env().root + "wide.pdf";
    answerDialog([&](CFormcastDialog& d) {
        d.printerCombo()->setCurrentIndex(d.printerCombo()->count() - 1);
        d.pdfFileEdit()->setText(QString::fromStdString(pdf));
    });
    ASSERT_TRUE(qv::PrintPageWindow(page, nullptr));
    QProcess p;
    // pdftotext -bbox gives each word's box in points. The regex takes the last heading's xMin and
    // xMax.
    p.start("pdftotext", {"-bbox", QString::fromStdString(pdf), "-"});
    p.waitForFinished(60000);
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    static const QRegularExpression last(
        "<word xMin=\"([0-9.]+)\" yMin=\"[0-9.]+\" xMax=\"([0-9.]+)\"[^>]*>"
        "Column9WithALongUnbrokenHeading</word>");
    const auto m = last.match(html);
    ASSERT_TRUE(m.hasMatch()) << html.toStdString();
    // Letter width is 8.5 in × 72 pt = 612 pt, so an xMax of at most 612 means the ninth column is
    // on the paper.
    EXPECT_LE(m.captured(2).toDouble(), 612.0);
}

// F1 anywhere in a print dialog opens its help topic; the printer labels underline their
// keys instead of showing "&".
TEST_F(PrintSelectionTest, F1OpensThePrintDialogsHelpAndLabelsShowNoAmpersand) {
    const struct {
        int templateId;
        const char* topic;
    } cases[] = {
        {CFormcastDialog::kPrintReturn, "File Paper Return"},
        {CFormcastDialog::kPrintForm, "Print form"},
        {CFormcastDialog::kCustomPrint, "Custom Print"},
        {CFormcastDialog::kPrint, "printer problems"},
    };
    std::vector<std::string> shown;
    qv::CTaxApp app;
    // showHelp is replaced to record topics, so F1 is seen without opening help.
    app.seams().showHelp = [&](const std::string& topic) { shown.push_back(topic); };
    for (const auto& c : cases) {
        // Each template gets its own dialog, and the recorded topics must follow the order of
        // cases.
        CFormcastDialog dialog(c.templateId, true);
        dialog.show();
        // The dialog is made the active window so the F1 key press reaches the printer combo.
        QApplication::setActiveWindow(&dialog);
        QTest::keyClick(dialog.printerCombo(), Qt::Key_F1);
        for (QLabel* label : dialog.findChildren<QLabel*>()) {
            if (label->text().contains('&')) {
                // A label that still shows '&' must have a buddy, so that '&' marks a key.
                EXPECT_NE(nullptr, label->buddy()) << label->text().toStdString();
            }
        }
    }
    ASSERT_EQ(std::size(cases), shown.size());
    for (std::size_t i = 0; i < shown.size(); ++i)
        EXPECT_EQ(cases[i].topic, shown[i]);
}

} // namespace
