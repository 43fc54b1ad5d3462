// Help archives: packing them from their readable sources and checking every link in them.
#include "core/texthelpers.h"
#include "html/help/helptopictable.h"
#include "html/layout/pagetext.h"
#include "qvdat.h"
#include "storage/datafile.h"
#include "storage/memdatafile.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

namespace fs = std::filesystem;

namespace qvdat {
namespace {

bool readText(const fs::path& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

std::string upper(std::string s) {
    for (char& c : s) {
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    }
    return s;
}

std::string trimmed(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return {};
    return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

// topics.txt: KEY<TAB>TOPIC a line; blank lines and lines starting with '#' are skipped.
bool readTopics(const fs::path& path, qv::HelpTopicTable& table, std::string& error) {
    std::string text;
    if (!readText(path, text)) {
        error = path.string() + ": cannot read the file";
        return false;
    }
    int number = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        const std::string line = trimmed(text.substr(at, end - at));
        at = end + 1;
        ++number;
        if (line.empty() || line[0] == '#')
            continue;
        const std::size_t tab = line.find('\t');
        if (tab == std::string::npos || trimmed(line.substr(0, tab)).empty() ||
            trimmed(line.substr(tab + 1)).empty()) {
            error = path.string() + ":" + std::to_string(number) + ": expected KEY<TAB>TOPIC";
            return false;
        }
        table.add(trimmed(line.substr(0, tab)), trimmed(line.substr(tab + 1)));
    }
    return true;
}

// One archive as the checker sees it: its topic table and its pages by upper-cased name.
struct Archive {
    std::string name; // upper-cased file name without ".DAT"
    qv::HelpTopicTable topics;
    qv::HelpTopicTable context;
    std::map<std::string, qv::PageText> pages;
};

bool loadArchive(const std::string& path, Archive& archive, std::string& error) {
    CDataFile file;
    const int r = file.Open(path);
    if (r != 1) {
        error = path + ": " + openError(r);
        return false;
    }
    archive.name = upper(fs::path(path).stem().string());
    for (int i = 0; i < file.GetCount(); ++i) {
        std::string entry;
        file.GetName(i, entry);
        std::string bytes(file.GetLength(entry), '\0');
        if (!bytes.empty() && file.Get(entry, bytes.data()) != 1) {
            error = path + ": cannot read entry " + entry;
            return false;
        }
        if (upper(entry) == "TOPICS")
            archive.topics = qv::HelpTopicTable::Parse(bytes);
        else if (upper(entry) == "CONTEXT")
            archive.context = qv::HelpTopicTable::Parse(bytes);
        else if (upper(entry).rfind("FILE_", 0) == 0)
            archive.pages[upper(entry.substr(5))] = qv::PageText::Read(bytes);
    }
    return true;
}

class LinkChecker {
public:
    std::map<std::string, Archive> archives;
    std::set<std::string> forms; // upper-cased; empty: form links are not checked

    // Why `url`, found on page `page` of archive `current`, leads nowhere; empty when it
    // resolves. `current` is empty for links the program itself opens.
    std::string check(const std::string& current, const std::string& page,
                      const std::string& url) const {
        const std::string lower = qv::PageText::Lowered(url);
        for (const char* scheme : {"http:", "https:", "mailto:", "irspub:"}) {
            if (lower.rfind(scheme, 0) == 0)
                return url.size() > std::string(scheme).size() ? "" : "nothing after the scheme";
        }
        if (lower.rfind("update:", 0) == 0)
            return {};
        if (lower.rfind("topic:", 0) == 0)
            return checkKey(url.substr(6));
        if (lower.rfind("taxform:", 0) == 0)
            return checkForm(url.substr(8));
        if (!url.empty() && url[0] == '#')
            return checkPage(current, page, url.substr(1));
        const std::size_t sep = url.find_first_of("/\\");
        if (sep == std::string::npos) {
            if (current.empty())
                return "a topic without its archive";
            return checkTopic(current, url);
        }
        return checkTopic(upper(url.substr(0, sep)), url.substr(sep + 1));
    }

private:
    const Archive* find(const std::string& name) const {
        auto it = archives.find(upper(name));
        return it == archives.end() ? nullptr : &it->second;
    }

    std::string checkKey(const std::string& rest) const {
        const std::size_t sep = rest.find_first_of("/\\");
        const std::string name = rest.substr(0, sep);
        const std::string key = sep == std::string::npos ? "default" : rest.substr(sep + 1);
        const Archive* archive = find(name);
        if (!archive)
            return "no archive " + name;
        if (archive->topics.find(key.empty() ? "default" : key).empty())
            return "no key '" + key + "' in " + archive->name;
        return {};
    }

    std::string checkForm(const std::string& rest) const {
        const std::string form = upper(trimmed(rest.substr(0, rest.find(','))));
        if (form.empty())
            return "no form named";
        if (!forms.empty() && !forms.count(form))
            return "no form " + form;
        return {};
    }

    std::string checkTopic(const std::string& archiveName, std::string topic) const {
        ::ReplaceAll(topic, "%20", " ");
        const std::size_t hash = topic.find('#');
        const std::string anchor = hash == std::string::npos ? "" : topic.substr(hash + 1);
        std::string name = topic.substr(0, hash);
        name = name.substr(0, name.find('.'));
        return checkPage(archiveName, upper(name), anchor);
    }

    std::string checkPage(const std::string& archiveName, const std::string& page,
                          const std::string& anchor) const {
        const Archive* archive = find(archiveName);
        if (!archive)
            return "no archive " + archiveName;
        auto it = archive->pages.find(upper(page));
        if (it == archive->pages.end())
            return "no page " + page + " in " + archive->name;
        if (!anchor.empty() && !it->second.anchors.count(upper(anchor)))
            return "no anchor " + anchor + " on " + archive->name + "/" + page;
        return {};
    }
};

bool readLines(const std::string& path, std::vector<std::string>& lines) {
    std::string text;
    if (!readText(path, text))
        return false;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        const std::string line = trimmed(text.substr(at, end - at));
        if (!line.empty() && line[0] != '#')
            lines.push_back(line);
        at = end + 1;
    }
    return true;
}

// A form list has one "NAME<TAB>TITLE" a line.
bool readForms(const std::string& path, std::set<std::string>& forms) {
    std::vector<std::string> lines;
    if (!readLines(path, lines))
        return false;
    for (const std::string& line : lines)
        forms.insert(upper(trimmed(line.substr(0, line.find('\t')))));
    return true;
}

int problems(const LinkChecker& checker, const std::vector<std::string>& programLinks) {
    int count = 0;
    auto report = [&count](const std::string& where, const std::string& url,
                           const std::string& why) {
        std::fprintf(stderr, "qvdat: %s: dead link '%s': %s\n", where.c_str(), url.c_str(),
                     why.c_str());
        ++count;
    };
    for (const auto& [name, archive] : checker.archives) {
        if (archive.topics.find("default").empty())
            report(name + "/TOPICS", "default", "the archive has no default topic");
        for (const auto* table : {&archive.topics, &archive.context}) {
            for (const auto& [key, topic] : table->pairs()) {
                const std::string why = checker.check(name, "", topic);
                if (!why.empty())
                    report(name + "/" + (table == &archive.topics ? "TOPICS " : "CONTEXT ") + key,
                           topic, why);
            }
        }
        for (const auto& [page, text] : archive.pages) {
            for (const std::string& url : text.links) {
                const std::string why = checker.check(name, page, url);
                if (!why.empty())
                    report(name + "/" + page, url, why);
            }
        }
    }
    for (const std::string& url : programLinks) {
        const std::string why = checker.check("", "", url);
        if (!why.empty())
            report("program", url, why);
    }
    return count;
}

} // namespace

// Packs a help archive from a folder: title.txt (the title), topics.txt (the TOPICS table),
// context.txt when there is one (the CONTEXT table: interview question to topic) and one
// FILE_ entry per page NAME.htm.
int cmdPackHelp(const Args& args) {
    if (args.size() != 2)
        return usage("pack-help");
    const fs::path dir = args[0];
    std::string title;
    if (!readText(dir / "title.txt", title))
        return fail(1, (dir / "title.txt").string() + ": cannot read the file");
    qv::HelpTopicTable topics;
    std::string error;
    if (!readTopics(dir / "topics.txt", topics, error))
        return fail(1, error);
    CMemDataFile file;
    title = trimmed(title.substr(0, title.find('\n')));
    file.Put("TITLE", title.data(), std::uint32_t(title.size()));
    const std::string table = topics.Serialize();
    file.Put("TOPICS", table.data(), std::uint32_t(table.size()));
    std::error_code ec;
    if (fs::exists(dir / "context.txt", ec)) {
        qv::HelpTopicTable context;
        if (!readTopics(dir / "context.txt", context, error))
            return fail(1, error);
        const std::string bytes = context.Serialize();
        file.Put("CONTEXT", bytes.data(), std::uint32_t(bytes.size()));
    }
    std::vector<fs::path> pages;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        if (entry.is_regular_file(ec) && upper(entry.path().extension().string()) == ".HTM")
            pages.push_back(entry.path());
    }
    std::sort(pages.begin(), pages.end());
    for (const fs::path& page : pages) {
        std::string text;
        if (!readText(page, text))
            return fail(1, page.string() + ": cannot read the file");
        if (!file.Put("FILE_" + page.stem().string(), text.data(), std::uint32_t(text.size())))
            return fail(1, page.string() + ": not a valid entry name");
    }
    if (!file.Save(args[1]))
        return fail(1, args[1] + ": cannot write the file");
    return 0;
}

// Follows every link of every page of the archives given (and the links the program opens,
// from --links files): a link to a missing archive, page, anchor, topic key or form fails.
int cmdCheckHelp(const Args& args) {
    LinkChecker checker;
    std::vector<std::string> programLinks;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--forms" || args[i] == "--links") {
            if (i + 1 >= args.size())
                return usage("check-help");
            const std::string path = args[++i];
            const bool ok = args[i - 1] == "--forms" ? readForms(path, checker.forms)
                                                     : readLines(path, programLinks);
            if (!ok)
                return fail(1, path + ": cannot read the file");
            continue;
        }
        Archive archive;
        std::string error;
        if (!loadArchive(args[i], archive, error))
            return fail(1, error);
        checker.archives[archive.name] = std::move(archive);
    }
    if (checker.archives.empty())
        return usage("check-help");
    const int count = problems(checker, programLinks);
    return count == 0 ? 0 : 1;
}

} // namespace qvdat
