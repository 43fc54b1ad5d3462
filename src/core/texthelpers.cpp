/*
 * Splits, trims, replaces and capitalises single-byte text. ReadToken and ReadArgument each walk
 * the text once, toggling a quoted state at every double quote and gathering only the characters
 * of the wanted item.
 */
#include "core/texthelpers.h"

#include "platform/text.h"

namespace {

// Only these four characters count as blanks, so TrimBlanks keeps vertical tabs and form feeds.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

} // namespace

std::string ReadToken(const std::string& text, int n, char separator) {
    if (n < 1)
        return {};
    std::size_t i = 0;
    if (separator == ' ') {
        while (i < text.size() && text[i] == ' ')
            ++i;
    }
    int index = 1;
    bool quoted = false;
    std::string token;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            quoted = !quoted;
            continue;
        }
        // Separators other than a blank keep empty tokens, so "a,,b" has an empty second token;
        // for a,"b,c",d split at a comma, the second token is b,c.
        if (c == separator && !quoted) {
            if (index == n)
                return token;
            ++index;
            if (separator == ' ') {
                while (i + 1 < text.size() && text[i + 1] == ' ')
                    ++i;
            }
            continue;
        }
        if (index == n)
            token += c;
    }
    // The end of the text closes the n-th token only if that token was reached; an unclosed quote
    // hides every later separator.
    return index == n ? token : std::string();
}

std::string ReadArgument(const std::string& text, int n) {
    const std::size_t open = text.find('(');
    if (open == std::string::npos || n < 1)
        return {};
    int index = 1;
    int depth = 0;
    bool quoted = false;
    std::string argument;
    for (std::size_t i = open + 1; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            quoted = !quoted;
            continue;
        }
        if (!quoted) {
            // Nested calls stay inside the argument: in F(a, g(b,c)) the second argument is
            // g(b,c).
            if (c == '(') {
                ++depth;
            } else if (c == ')') {
                if (depth <= 0)
                    break;
                --depth;
            } else if (c == ',' && depth == 0) {
                if (index == n)
                    break;
                ++index;
                continue;
            }
        }
        if (index == n)
            argument += c;
    }
    return index == n ? TrimBlanks(argument) : std::string();
}

int ReplaceAll(std::string& text, const std::string& find, const std::string& replacement) {
    if (find.empty())
        return 0;
    int count = 0;
    std::size_t pos = 0;
    while ((pos = text.find(find, pos)) != std::string::npos) {
        text.replace(pos, find.size(), replacement);
        // The search resumes after the inserted text, so replacing a with aa in "aa" gives "aaaa"
        // with a count of 2 instead of looping.
        pos += replacement.size();
        ++count;
    }
    return count;
}

std::string CapitalizeWords(const std::string& text) {
    std::string result = pf::lower(TrimBlanks(text));
    bool startOfWord = true;
    for (char& c : result) {
        if (startOfWord && c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
        // Only a space starts a word, so "mary-ann o'neil" becomes "Mary-ann O'neil".
        startOfWord = c == ' ';
    }
    return result;
}

std::string TrimBlanks(const std::string& text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}
