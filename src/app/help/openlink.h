#pragma once

#include <string>

class HtmlWindow;

namespace qv {

// What OpenLink did with a link.
enum LinkKind : int {
    kLinkNone = 0,
    kLinkHelpTopic = 1,
    kLinkWebPage = 2, // a web page or the program update
    kLinkMail = 3,
    kLinkIrsPublication = 4,
    kLinkTaxForm = 5,
};

// The program-wide link dispatcher for every link clicked in a page: web and mail links,
// IRS publications from a CD-ROM, tax forms ("taxform:FORM,COPY"), help topics by key
// ("topic:ARCHIVE/KEY") or by name (ARCHIVE/TOPIC, or TOPIC of the current archive) and the
// program update ("update:"). A topic goes into `page` when one is given, else into the help
// viewer. `kind` (may be null) receives what the link was.
void OpenLink(const std::string& url, int* kind = nullptr, HtmlWindow* page = nullptr);

// Opens the topic that `key` (none: "default") names in the TOPICS table of `archive` (a
// name such as "TAX GUIDE", or a path); a missing archive, table or key does nothing.
// False when nothing was opened.
bool ShowHelpTopic(const std::string& archive, const std::string& key = {},
                   HtmlWindow* page = nullptr);

// The file of archive `name`: the program directory, the name and ".DAT"; a path (with '/')
// is kept as it is.
std::string HelpArchivePath(const std::string& name);
// The archive name of an archive path: the file name without its folder and ".DAT".
std::string HelpArchiveName(const std::string& path);

} // namespace qv
