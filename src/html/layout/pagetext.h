#pragma once

#include <set>
#include <string>
#include <vector>

class HtmlDocument;

namespace qv {

// What a page says, read without a window: the title, the running text of every block (table
// cells included) as it would be shown, the URLs of its links and its anchor names. Help
// search ranks pages by this text and the help build checks the links.
struct PageText final {
    std::string title;
    std::string text;
    std::vector<std::string> links;
    std::set<std::string> anchors; // upper-cased, as the page window looks them up

    // The page parsed by the page parser; `error` receives a parse error (the text read up
    // to it is kept).
    static PageText Read(const std::string& source, std::string* error = nullptr);
    static PageText Of(const HtmlDocument& document);

    // How often `word` (lower case) stands in `lowered` as a word or a word's beginning:
    // "dependent" counts "dependents" but not "independent".
    static int CountWord(const std::string& lowered, const std::string& word);
    static std::string Lowered(std::string text);
    // Letters, digits and every byte above ASCII (accented letters of the code page).
    static bool IsWordChar(char c);
};

} // namespace qv
