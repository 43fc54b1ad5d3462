/*
 * Connects the help system to the application: on construction it installs the app's show-help,
 * open-link and set-context hooks, and on destruction it clears them and deletes any viewer.
 * `ShowHelp` parses an ARCHIVE/TOPIC spec and falls back from a topic key, to a page of that name,
 * to the archive's start. `SetContext` fills the shared `HelpContext` from the tax guide's CONTEXT
 * table and gives the lower help pane its topic.
 */
#include "app/help/helphost.h"

#include "app/frame/mainframe.h"
#include "app/frame/taxapp.h"
#include "app/help/helpdialog.h"
#include "app/help/openlink.h"
#include "app/help/searchhelpdlg.h"
#include "html/help/helparchivereader.h"
#include "html/help/helptopictable.h"
#include "platform/text.h"

namespace qv {
namespace {

// Cuts at the first "." or "#": "forms.htm#a" gives "forms".
std::string pageName(const std::string& topic) {
    return topic.substr(0, topic.find_first_of(".#"));
}

bool hasPage(const std::string& archive, const std::string& page) {
    std::string bytes;
    return !page.empty() &&
           ReadHelpArchiveEntry(HelpArchivePath(archive), "FILE_" + pageName(page), bytes);
}

// The topic that `keyOrPage` stands for in `archive`: the topic of that key, or the page.
std::string topicOf(const std::string& archive, const std::string& keyOrPage) {
    HelpTopicTable table;
    if (HelpTopicTable::Load(HelpArchivePath(archive), table)) {
        // An empty key looks up "default"; when neither the table nor the key yields a topic, the
        // key itself is used.
        const std::string topic = table.find(keyOrPage.empty() ? "default" : keyOrPage);
        if (!topic.empty())
            return topic;
    }
    return keyOrPage;
}

} // namespace

HelpHost::HelpHost(CTaxApp& app) : m_app(app) {
    AppSeams& seams = app.seams();
    seams.showHelp = [this](const std::string& spec) { ShowHelp(spec); };
    seams.openLink = [](const std::string& url) { OpenLink(url); };
    seams.setHelpContext = [this](const std::string& question, const std::string& archive,
                                  const std::string& page) { SetContext(question, archive, page); };
}

HelpHost::~HelpHost() {
    AppSeams& seams = m_app.seams();
    seams.showHelp = {};
    seams.openLink = {};
    seams.setHelpContext = {};
    // Deleting through `instance` does nothing when no viewer exists.
    delete CHelpDialog::instance();
}

void HelpHost::ShowHelp(const std::string& spec) {
    // A spec with no separator is a topic of Program Help, e.g. "abc"; with one, "tax guide/abc"
    // opens "abc" in "TAX GUIDE".
    const std::size_t sep = spec.find_first_of("/\\");
    const std::string archive =
        sep == std::string::npos ? std::string("PROGRAM HELP") : pf::upper(spec.substr(0, sep));
    const std::string rest = sep == std::string::npos ? spec : spec.substr(sep + 1);
    if (rest == "?search") {
        CSearchHelpDlg::Run(HelpArchivePath(archive), m_app.mainFrame());
        return;
    }
    // An empty topic part opens the question's own key for that archive.
    open(archive, rest.empty() ? contextKey(archive) : rest);
}

void HelpHost::open(const std::string& archive, const std::string& keyOrPage) {
    if (ShowHelpTopic(archive, keyOrPage))
        return;
    if (hasPage(archive, keyOrPage))
        OpenLink(HelpArchiveName(archive) + "/" + keyOrPage);
    else
        ShowHelpTopic(archive);
}

std::string HelpHost::contextKey(const std::string& archive) const {
    const HelpContext& c = CHelpDialog::context();
    if (archive == "PROGRAM HELP")
        return c.programKey;
    if (archive == "TAX GUIDE")
        return c.taxGuideKey;
    if (archive == "EXPERT HELP")
        return c.expertKey;
    // The three fixed names are compared exactly, as `ShowHelp` upper-cases them; the instructions
    // archive is compared without regard to case.
    return pf::iequals(archive, c.instructionsArchive) ? c.instructionsKey : std::string();
}

// The tax guide's topic of a question comes from its CONTEXT table, else from the question's
// own help page; the help pane shows that page.
void HelpHost::SetContext(const std::string& question, const std::string& archive,
                          const std::string& page) {
    HelpContext& c = CHelpDialog::context();
    const std::string upperArchive = pf::upper(archive);
    // The page counts as the tax guide key only when the question's help is itself in the tax
    // guide.
    std::string taxGuideKey = upperArchive == "TAX GUIDE" ? page : std::string();
    std::string bytes;
    HelpTopicTable topics;
    if (ReadHelpArchiveEntry(HelpArchivePath("TAX GUIDE"), "CONTEXT", bytes) &&
        HelpTopicTable::Load(HelpArchivePath("TAX GUIDE"), topics)) {
        // Two lookups: the CONTEXT entry maps the question to a topic and the archive's topic
        // table maps that topic to its key; both reads must succeed for either to apply.
        const std::string topic = HelpTopicTable::Parse(bytes).find(question);
        const std::string key = topic.empty() ? std::string() : topics.keyOf(topic);
        if (!key.empty())
            taxGuideKey = key;
    }
    c.taxGuideKey = taxGuideKey;
    // Only archives whose name contains "INSTRUCTIONS" replace the instructions archive and key;
    // other archives leave them as they were.
    if (upperArchive.find("INSTRUCTIONS") != std::string::npos) {
        c.instructionsArchive = upperArchive;
        c.instructionsKey = page;
    }
    m_app.setPaneHelpTopic(HelpArchivePath(archive), topicOf(archive, page));
}

} // namespace qv
