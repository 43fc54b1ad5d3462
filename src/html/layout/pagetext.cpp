/*
 * Parses a page's HTML with a host that stores the parser's latest error instead of showing it,
 * then flattens the parsed document into a PageText. Each text section becomes one line, with
 * control bytes turned into spaces. Tables are walked row by row and cell by cell, so that cell
 * contents recurse through the same two functions. Link URLs and anchor names are copied from the
 * document as they stand.
 */
#include "html/layout/pagetext.h"

#include "html/layout/htmltable.h"
#include "html/layout/section.h"
#include "html/parser/htmldocument.h"
#include "html/parser/htmlexception.h"
#include "html/parser/htmlparser.h"
#include "html/parser/parserhost.h"

namespace qv {
namespace {

// Parse errors are collected, never shown: the reader has no window.
class QuietHost final : public ParserHost {
public:
    // Each reported error overwrites the one before, so only the last survives.
    void showError(const std::string& message) const override { error = message; }
    std::string onlineSetting(const std::string&) const override { return {}; }
    mutable std::string error;
};

// Declared ahead because a table cell's content leads back into appendBlock.
void appendBlocks(const SectionList& blocks, std::string& out);

void appendBlock(const CSectionBase& block, std::string& out) {
    if (const auto* section = dynamic_cast<const CSection*>(&block)) {
        for (char c : section->text()) {
            // Images and controls stand as marker characters; breaks separate words.
            const auto u = static_cast<unsigned char>(c);
            // Every byte below 0x20 becomes a space. Bytes of 0x80 and above pass unchanged
            // because the test uses the unsigned value.
            out += u < 0x20 ? ' ' : c;
        }
        out += '\n';
    } else if (const auto* table = dynamic_cast<const CHTMLTable*>(&block)) {
        for (const CHTMLTable::Row& row : table->rows()) {
            for (const CHTMLTable::Cell& cell : row.cells)
                appendBlocks(cell.content, out);
        }
    }
}

void appendBlocks(const SectionList& blocks, std::string& out) {
    for (const auto& block : blocks)
        appendBlock(*block, out);
}

} // namespace

PageText PageText::Read(const std::string& source, std::string* error) {
    QuietHost host;
    HtmlDocument document;
    try {
        HtmlParser parser(host);
        // If Parse throws, the document keeps the blocks built before the throw, and Of still
        // reads them.
        parser.Parse(document, document.anchors, source.data(), source.size());
    } catch (const CHTMLException&) {
        // The blocks read before the error stay; the error is reported below.
    }
    // Stays empty when the parser reported nothing.
    if (error)
        *error = host.error;
    return Of(document);
}

PageText PageText::Of(const HtmlDocument& document) {
    PageText page;
    page.title = document.title;
    appendBlocks(document.body(), page.text);
    for (const HtmlDocument::LinkInfo& link : document.links)
        page.links.push_back(link.url);
    for (const auto& [name, block] : document.anchors)
        page.anchors.insert(name);
    return page;
}

int PageText::CountWord(const std::string& lowered, const std::string& word) {
    if (word.empty())
        return 0;
    int count = 0;
    // The search resumes after each match, so matches never overlap. Example: in "independent
    // dependents", "dependent" is found at 2 after the word character 'n' and is skipped. It is
    // found again at 12 after a space and is counted, which gives 1.
    for (std::size_t at = lowered.find(word); at != std::string::npos;
         at = lowered.find(word, at + word.size())) {
        if (at == 0 || !IsWordChar(lowered[at - 1]))
            ++count;
    }
    return count;
}

// Only ASCII A to Z are lowered. Code-page letters above 0x7F stay as they are, so CountWord
// matches them only in the same case.
std::string PageText::Lowered(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    }
    return text;
}

} // namespace qv

namespace qv {

bool PageText::IsWordChar(char c) {
    const auto u = static_cast<unsigned char>(c);
    return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u >= 0x80;
}

} // namespace qv
