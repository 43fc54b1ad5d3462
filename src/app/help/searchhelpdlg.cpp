/*
 * Runs a modal search over the topics of one help archive and opens the one chosen. The list has
 * two modes: the keys of the archive's TOPICS table, and the hits of a text search, whose topics
 * are kept row for row in m_found. An empty m_found marks key mode. Typing selects by prefix, Find
 * Text switches to hit mode, and Display Topic stores the chosen topic and accepts; Run then
 * passes that topic to OpenLink.
 */
#include "app/help/searchhelpdlg.h"

#include "app/help/openlink.h"
#include "core/programbitmaps.h"
#include "html/help/helparchivereader.h"
#include "platform/dialogs.h"
#include "platform/messagebox.h"
#include "platform/text.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <map>

namespace qv {
namespace {

QPushButton* wideButton(const char* caption, int id, QWidget* parent) {
    auto* button = new QPushButton(QString::fromLatin1(caption), parent);
    button->setFont(QFont(QStringLiteral("Arial"), 8));
    // When the wide button bitmap loads, each button is made at least that large; otherwise Qt's
    // own size applies.
    const QPixmap face = programPixmap("IDB_WIDETALLBTN", button->devicePixelRatioF());
    if (!face.isNull())
        button->setMinimumSize(face.deviceIndependentSize().toSize());
    pf::setCtrlId(button, id);
    return button;
}

} // namespace

void CSearchHelpDlg::Run(const std::string& archivePath, QWidget* parent) {
    CSearchHelpDlg dialog(archivePath, parent);
    if (pf::execDialog(dialog) != QDialog::Accepted || dialog.chosenTopic().empty())
        return;
    const std::string& topic = dialog.chosenTopic();
    // A topic with no separator belongs to the searched archive, so that archive's name is put in
    // front. A topic that has a separator already names its archive and goes as it is.
    OpenLink(topic.find_first_of("/\\") == std::string::npos
                 ? HelpArchiveName(archivePath) + "/" + topic
                 : topic);
}

const HelpSearchIndex& CSearchHelpDlg::indexOf(const std::string& archivePath) {
    // One index is built per archive path for the whole run. std::map keeps its elements in place,
    // so a returned reference stays valid as other archives are added.
    static std::map<std::string, HelpSearchIndex> indexes;
    auto it = indexes.find(archivePath);
    if (it == indexes.end())
        it = indexes.emplace(archivePath, HelpSearchIndex::Build({archivePath})).first;
    return it->second;
}

CSearchHelpDlg::CSearchHelpDlg(const std::string& archivePath, QWidget* parent)
    : QDialog(parent), m_archive(archivePath) {
    pf::setCtrlId(this, IDD);
    std::string title;
    ReadHelpArchiveEntry(archivePath, "TITLE", title);
    setWindowTitle(pf::toQt("Search - " + title));
    HelpTopicTable::Load(archivePath, m_table);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Enter the topic you want to display."), this));
    m_edit = new QLineEdit(this);
    pf::setCtrlId(m_edit, IdText);
    layout->addWidget(m_edit);
    m_list = new QListWidget(this);
    pf::setCtrlId(m_list, IdTopics);
    layout->addWidget(m_list, 1);
    auto* buttons = new QHBoxLayout;
    QPushButton* find = wideButton("Find Text", IdFind, this);
    QPushButton* show = wideButton("Display Topic", IdDisplay, this);
    QPushButton* close = wideButton("Close", pf::IDCANCEL, this);
    show->setDefault(true);
    buttons->addWidget(find);
    buttons->addStretch(1);
    buttons->addWidget(show);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    fillKeys();

    connect(m_edit, &QLineEdit::textEdited, this, [this](const QString& t) { selectByPrefix(t); });
    connect(find, &QPushButton::clicked, this, [this] { FindText(pf::fromQt(m_edit->text())); });
    connect(show, &QPushButton::clicked, this, [this] { display(); });
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { display(); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    resize(360, 380);
}

void CSearchHelpDlg::fillKeys() {
    m_list->clear();
    m_found.clear();
    int widest = 0;
    const QFontMetrics metrics(m_list->font());
    // The "default" entry is the fallback key rather than a topic to pick, so it is not listed.
    for (const auto& [key, topic] : m_table.pairs()) {
        if (key == "default")
            continue;
        m_list->addItem(pf::toQt(key));
        widest = std::max(widest, metrics.horizontalAdvance(pf::toQt(key)));
    }
    // Leaves room for the widest key plus 34 pixels, capped at 600.
    m_list->setMinimumWidth(std::min(widest + 10 + 24, 600));
}

// The first key beginning with the text, shortened a character at a time until one does.
void CSearchHelpDlg::selectByPrefix(const QString& text) {
    // After a Find Text the keys are restored first, so prefix selection always works on keys.
    if (!m_found.empty())
        fillKeys();
    // With keys "Dependents" and "Donations", typing "Depx" matches nothing, and "Dep" then
    // selects "Dependents". When no prefix matches at all, nothing stays selected.
    for (QString prefix = text; !prefix.isEmpty(); prefix.chop(1)) {
        for (int i = 0; i < m_list->count(); ++i) {
            if (m_list->item(i)->text().startsWith(prefix, Qt::CaseInsensitive)) {
                m_list->setCurrentRow(i);
                m_list->scrollToItem(m_list->item(i));
                return;
            }
        }
    }
    m_list->setCurrentRow(-1);
}

int CSearchHelpDlg::FindText(const std::string& query) {
    const std::vector<HelpSearchIndex::Hit> hits = indexOf(m_archive).Search(query);
    m_list->clear();
    m_found.clear();
    for (const HelpSearchIndex::Hit& hit : hits) {
        m_list->addItem(pf::toQt(hit.key));
        m_found.push_back(hit.topic);
    }
    // The best hit is selected so Display Topic works at once; with no hits the list is empty and
    // unselected.
    m_list->setCurrentRow(hits.empty() ? -1 : 0);
    return int(hits.size());
}

void CSearchHelpDlg::display() {
    const int row = m_list->currentRow();
    // With no row selected, Display Topic closes the dialog like Close does, and Run opens
    // nothing.
    if (row < 0)
        return reject();
    // In key mode the row's text is looked up in the table; in hit mode the topic stored for that
    // row is taken.
    m_chosen = m_found.empty() ? m_table.find(pf::fromQt(m_list->item(row)->text()))
                               : m_found[std::size_t(row)];
    accept();
}

} // namespace qv
