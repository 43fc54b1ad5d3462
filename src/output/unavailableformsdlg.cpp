/*
 * Builds the modal warning that lists the forms which cannot be printed yet: a bold heading, a
 * line of explanation, a read-only list, a line of advice and a row of three buttons. Each button
 * ends the dialog with its own id as the result, so the caller tells Print Return, Check For
 * Updates and Cancel apart by the value exec() returns; Cancel ends with 2.
 */
#include "output/unavailableformsdlg.h"

#include "platform/dialogs.h"
#include "platform/text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv {

UnavailableFormsDlg::UnavailableFormsDlg(const std::string& list, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(QStringLiteral("Print Return"));
    auto* layout = new QVBoxLayout(this);
    auto* heading = new QLabel(QStringLiteral("WARNING FOR UNAVAILABLE FORMS"), this);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    layout->addWidget(heading);
    auto* intro = new QLabel(
        QStringLiteral("This return contains forms that are not available for printing at this "
                       "time.  These forms will be included in a future program update.  Here "
                       "are the unavailable forms:"),
        this);
    intro->setWordWrap(true);
    layout->addWidget(intro);
    auto* forms = new QPlainTextEdit(this);
    pf::setCtrlId(forms, kListId);
    forms->setReadOnly(true);
    // The list arrives as one string joined by ", "; each separator becomes a line break, so "A,
    // B" shows as two lines, one form per line.
    forms->setPlainText(pf::toQt(list).replace(QStringLiteral(", "), QStringLiteral("\n")));
    layout->addWidget(forms);
    auto* outro = new QLabel(
        QStringLiteral("If you would like to include these forms in your return, click the Check "
                       "For Updates button and Quorva will determine if you have the latest "
                       "version.  If a program update is available, you will be prompted to "
                       "download and install the update."),
        this);
    outro->setWordWrap(true);
    layout->addWidget(outro);
    auto* row = new QHBoxLayout;
    // The id serves twice: as the control id and as the result that done() hands back to the
    // caller.
    const auto button = [&](const char* text, int id) {
        auto* b = new QPushButton(QString::fromLatin1(text), this);
        pf::setCtrlId(b, id);
        row->addWidget(b);
        connect(b, &QPushButton::clicked, this, [this, id] { done(id); });
        return b;
    };
    button("&Print Return", kPrint)->setDefault(true);
    button("&Check For Updates", kCheckForUpdates);
    button("Cancel", 2);
    layout->addLayout(row);
}

} // namespace qv
