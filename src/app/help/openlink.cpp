/*
 * Routes a clicked link by its case-insensitive scheme prefix. Web and mail links go to the
 * browser or the shell, "irspub:" searches the mounted discs for a publication, and "taxform:"
 * opens a form copy through the application's form view. "update:" calls the update seam, and
 * anything else is taken as a help topic. Topics named by key are looked up in an archive's TOPICS
 * table and then sent back through OpenLink as ARCHIVE/TOPIC. HelpArchivePath and HelpArchiveName
 * convert between an archive name and its ".DAT" file in the program directory.
 */
#include "app/help/openlink.h"

#include "app/frame/taxapp.h"
#include "app/help/helpdialog.h"
#include "app/hosts/formviewhost.h"
#include "core/appseams.h"
#include "core/appsettings.h"
#include "core/browser.h"
#include "core/texthelpers.h"
#include "html/help/helptopictable.h"
#include "html/window/htmlwindow.h"
#include "modules/modulelist.h"
#include "modules/taxmodule.h"
#include "platform/messagebox.h"
#include "platform/misc.h"
#include "platform/paths.h"
#include "platform/shell.h"
#include "platform/text.h"

#include <quorva/formmanager.h>

#include <QStorageInfo>

namespace qv {
namespace {

// Compares only the first prefix-length characters and ignores case; a text shorter than the
// prefix is compared whole, so it never matches.
bool startsWith(const std::string& text, const char* prefix) {
    return pf::upper(text.substr(0, std::string(prefix).size())) == pf::upper(prefix);
}

// Mounted optical discs: the CD-ROM drives of this computer.
std::vector<std::string> cdRomRoots() {
    std::vector<std::string> roots;
    // Only valid, ready ISO 9660 and UDF volumes count, so hard disks and empty drives are
    // skipped.
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        const QByteArray type = volume.fileSystemType().toLower();
        if (volume.isValid() && volume.isReady() && (type == "iso9660" || type == "udf"))
            roots.push_back(pf::fromQt(volume.rootPath()) + "/");
    }
    return roots;
}

void openIrsPublication(const std::string& file) {
    const std::string location = settings::getString("IRS Pubs", "Location");
    if (location.empty())
        return;
    // The location names a folder on the disc, as "D:\IRSPUBS": the part after its first
    // backslash is looked for on every disc.
    const std::size_t slash = location.find_first_of("\\/");
    // With "D:\IRSPUBS" the folder becomes "IRSPUBS/", so "PUB17.PDF" is looked for as the disc
    // root followed by "IRSPUBS/PUB17.PDF"; a location with no separator searches the disc roots
    // themselves.
    std::string folder = slash == std::string::npos ? std::string() : location.substr(slash + 1);
    ReplaceAll(folder, "\\", "/");
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    // The discs are listed again on each pass, so a disc inserted before Retry is found; any
    // answer but Retry ends the search without opening anything.
    for (;;) {
        for (const std::string& root : cdRomRoots()) {
            const std::string path = root + folder + file;
            if (pf::fileExists(path)) {
                pf::shellOpen(path);
                return;
            }
        }
        if (pf::messageBox("Please insert CD-ROM for Quorva 2002.",
                           pf::MB_RETRYCANCEL | pf::MB_ICONEXCLAMATION) != pf::IDRETRY)
            return;
    }
}

void openTaxForm(const std::string& rest) {
    CTaxApp* app = CTaxApp::instance();
    if (!app || !app->forms())
        return;
    // "usf1040,2" gives form "USF1040" and copy 2. The first two letters pick the module, with
    // "US" meaning the module named "FEDERAL", so "CA540,1" looks in module "CA". A missing comma
    // or a copy below 1 opens nothing.
    const std::string spec = pf::upper(rest);
    const std::size_t comma = spec.find(',');
    const std::string form = TrimBlanks(spec.substr(0, comma));
    const int copy = comma == std::string::npos ? 0 : std::atoi(spec.c_str() + comma + 1);
    if (form.size() < 2 || copy <= 0)
        return;
    CModuleList& modules = app->modules();
    const std::string code = form.substr(0, 2) == "US" ? "FEDERAL" : form.substr(0, 2);
    CTaxModule* module = modules.FindByName(code);
    if (!module || !module->formManager())
        return;
    const int index = module->formManager()->FindForm(form.c_str());
    // A FindForm result of zero or below is taken as no such form.
    if (index <= 0)
        return;
    app->forms()->OpenForm(FieldRef{std::uint16_t(modules.IndexOf(code)), std::uint16_t(index),
                                    std::uint16_t(copy), 0});
}

// ARCHIVE/TOPIC, ARCHIVE\TOPIC or a bare TOPIC of the current archive.
void openArchiveTopic(const std::string& url, HtmlWindow* page) {
    std::string archivePath;
    std::string topic = url;
    const std::size_t sep = url.find_first_of("/\\");
    if (sep != std::string::npos) {
        archivePath = HelpArchivePath(url.substr(0, sep));
        topic = url.substr(sep + 1);
    } else if (page && !page->source().empty()) {
        archivePath = page->source();
    } else {
        archivePath = HelpArchivePath(CHelpDialog::currentArchiveName());
    }
    if (!page) {
        CHelpDialog::ShowTopic(archivePath, topic);
        return;
    }
    pf::WaitCursor wait;
    page->LoadTopic(archivePath, topic);
}

} // namespace

std::string HelpArchivePath(const std::string& name) {
    if (name.find('/') != std::string::npos)
        return name;
    // "TAX GUIDE" becomes the program directory followed by "TAX GUIDE.DAT".
    return pf::progDir() + name + ".DAT";
}

std::string HelpArchiveName(const std::string& path) {
    // With no '/' find_last_of gives npos, and npos + 1 wraps to 0, so the whole text is the name.
    // Only a name longer than ".DAT" itself loses that suffix, in any letter case.
    std::string name = path.substr(path.find_last_of('/') + 1);
    if (pf::upper(name).size() > 4 && pf::upper(name).ends_with(".DAT"))
        name.resize(name.size() - 4);
    return name;
}

void OpenLink(const std::string& url, int* kind, HtmlWindow* page) {
    int what = kLinkHelpTopic;
    if (startsWith(url, "http:") || startsWith(url, "https:")) {
        what = kLinkWebPage;
        OpenUrl(url);
    } else if (startsWith(url, "mailto:")) {
        what = kLinkMail;
        pf::shellOpen(url);
    } else if (startsWith(url, "irspub:")) {
        what = kLinkIrsPublication;
        openIrsPublication(url.substr(7));
    } else if (startsWith(url, "taxform:")) {
        what = kLinkTaxForm;
        openTaxForm(url.substr(8));
    } else if (startsWith(url, "topic:")) {
        // "topic:TAX GUIDE/Dependents" shows key "Dependents" of that archive. With no separator
        // the key is empty and ShowHelpTopic falls back to "default". The kind stays
        // kLinkHelpTopic.
        const std::string rest = url.substr(6);
        const std::size_t sep = rest.find_first_of("/\\");
        ShowHelpTopic(rest.substr(0, sep), sep == std::string::npos ? "" : rest.substr(sep + 1),
                      page);
    } else if (startsWith(url, "update:")) {
        what = kLinkWebPage;
        CTaxApp* app = CTaxApp::instance();
        if (app && app->seams().checkForUpdates)
            app->seams().checkForUpdates();
    } else {
        // Any text without a known scheme is taken as an archive topic.
        openArchiveTopic(url, page);
    }
    if (kind)
        *kind = what;
}

bool ShowHelpTopic(const std::string& archive, const std::string& key, HtmlWindow* page) {
    HelpTopicTable table;
    if (archive.empty() || !HelpTopicTable::Load(HelpArchivePath(archive), table))
        return false;
    const std::string topic = table.find(key.empty() ? "default" : key);
    if (topic.empty())
        return false;
    // The found topic comes back into OpenLink as NAME/TOPIC, which reaches openArchiveTopic; its
    // kind is not reported.
    OpenLink(HelpArchiveName(archive) + "/" + topic, nullptr, page);
    return true;
}

} // namespace qv
