/*
 * Compiles a line-based layout source into a list of LayoutRecord values, collecting "WHERE:
 * message" errors as it goes. compileFile or compileText splits the source into lines, each tagged
 * with its file and line number, and run hands them one at a time to runLine. runLine expands
 * $variables, splits the line into tokens, and then does one of four things: runs a directive
 * (set, include, page, origin, default), calls a macro, compiles a record, or, for macro and
 * repeat, gathers the block up to its matching end. State shared across all of this includes the
 * globals, per-kind defaults, macros, page top and origin, control counter, include stack and the
 * expansion and error counters; m_stopped ends the whole pass. compileRecord builds a draft from
 * baseRecord, applies the default keys and then the record's own keys, places the draft in twips
 * with y running upward, numbers bound controls, and stores the record.
 */
#include "layoutcompiler.h"

#include "layoutsyntax.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>

namespace fs = std::filesystem;

namespace qvdat {
namespace {

using qv::LayoutKind;
using qv::LayoutRecord;

// Caps the nesting of repeat bodies, macro calls and includes; each one runs its lines at depth +
// 1, and includes are also capped by the size of the include stack.
constexpr int kMaxDepth = 16;
// Largest COUNT a repeat accepts; parseUnsigned rejects anything larger.
constexpr int kMaxRepeat = 1000;
// Nested repeats and self-calling macros could expand without bound: the pass stops at this
// many expanded lines, or after this many errors.
constexpr std::size_t kMaxExpandedLines = 200000;
// When this many records exist, compileRecord reports the next one and sets m_stopped, which ends
// the pass.
constexpr std::size_t kMaxRecords = 20000;
// Once this many messages have gone through error(), it adds one "too many errors" note and sets
// m_stopped. Messages pushed straight into m_errors, such as unreadable files and a missing
// header, are not counted by error().
constexpr std::size_t kMaxErrors = 50;

using Token = LayoutToken;

// ASCII letters and underscore may appear anywhere in a name; digits only after the first
// character. So "$1x" yields an empty name, which substitute reports as an error.
bool isNameChar(char c, bool first) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' ||
           (!first && c >= '0' && c <= '9');
}

// Lowercases only ASCII A to Z and leaves every other byte alone. This is how keywords, keys and
// variable names become case-insensitive.
std::string lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return s;
}

// A value put in place of $name is escaped so that it survives inside quotes.
std::string escapeForQuotes(const std::string& v) {
    // Puts a backslash before each quote and backslash, e.g. a"b becomes a\"b. tokenize's
    // quoted-string reader turns these back into the original characters.
    std::string out;
    for (char c : v) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out;
}

// Replaces $name and ${name} (locals first, then globals); "$$" is a dollar sign.
bool substitute(const std::string& in, const std::map<std::string, std::string>& locals,
                const std::map<std::string, std::string>& globals, std::string& out,
                std::string& err) {
    // Runs before tokenize, so a value can supply words, keys or whole key=value pairs. Scanning
    // goes one character at a time and copies everything that is not a dollar sign.
    out.clear();
    for (std::size_t i = 0; i < in.size(); ++i) {
        if (in[i] != '$') {
            out += in[i];
            continue;
        }
        // "$$" writes one '$' and skips both characters, so "$$5" becomes "$5".
        if (i + 1 < in.size() && in[i + 1] == '$') {
            out += '$';
            ++i;
            continue;
        }
        std::size_t start = i + 1;
        std::size_t end = start;
        // In ${...} the name is everything up to the first '}', whatever its characters; without
        // braces the name is the longest run of name characters, so "$wpx" looks up "wpx" while
        // "${w}px" looks up "w".
        bool braced = start < in.size() && in[start] == '{';
        if (braced) {
            ++start;
            end = in.find('}', start);
            if (end == std::string::npos) {
                err = "unterminated ${";
                return false;
            }
        } else {
            while (end < in.size() && isNameChar(in[end], end == start))
                ++end;
        }
        // Variable names are not case-sensitive, like every other word of the source.
        const std::string name = lower(in.substr(start, end - start));
        // Reached for a '$' at the end of the line, "${}", or a '$' followed by a character that
        // cannot start a name.
        if (name.empty()) {
            err = "'$' without a variable name (write $$ for a dollar sign)";
            return false;
        }
        // Locals (macro parameters and repeat variables) shadow globals that have the same name.
        auto it = locals.find(name);
        if (it == locals.end())
            it = globals.find(name);
        if (it == globals.end() && locals.find(name) == locals.end()) {
            err = "undefined variable $" + name;
            return false;
        }
        out += escapeForQuotes(it->second);
        // Moves i to the closing '}' or to the last name character; the loop's ++i then continues
        // just after the reference.
        i = braced ? end : end - 1;
    }
    return true;
}

// Splits a line into words, key=value pairs and quoted strings. A '#' at the start of a word
// begins a comment; inside quotes \" \\ \n \t and \xHH are escapes.
bool tokenize(const std::string& line, std::vector<Token>& tokens, std::string& err) {
    tokens.clear();
    std::size_t i = 0;
    // Starts at the opening quote and appends decoded characters to `out` until the closing quote.
    // An escape it does not know keeps the character after the backslash, so \q gives q.
    auto readQuoted = [&](std::string& out) {
        ++i; // opening quote
        while (i < line.size() && line[i] != '"') {
            char c = line[i++];
            if (c == '\\') {
                // A backslash as the line's last character leaves the loop with no closing quote,
                // which the check below reports as unterminated.
                if (i >= line.size())
                    break;
                char e = line[i++];
                switch (e) {
                case 'n':
                    out += '\n';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'x': {
                    auto hex = [](char h) {
                        if (h >= '0' && h <= '9')
                            return h - '0';
                        if (h >= 'a' && h <= 'f')
                            return h - 'a' + 10;
                        if (h >= 'A' && h <= 'F')
                            return h - 'A' + 10;
                        return -1;
                    };
                    // Both digits must be present and be hex; "\x41" appends the byte 4*16+1 = 65.
                    if (i + 1 >= line.size() || hex(line[i]) < 0 || hex(line[i + 1]) < 0) {
                        err = "\\x needs two hex digits";
                        return false;
                    }
                    out += char(hex(line[i]) * 16 + hex(line[i + 1]));
                    i += 2;
                    break;
                }
                default:
                    out += e;
                }
            } else {
                out += c;
            }
        }
        // The loop ran out of text before it found a closing quote.
        if (i >= line.size()) {
            err = "unterminated quoted string";
            return false;
        }
        ++i; // closing quote
        return true;
    };
    while (i < line.size()) {
        // Carriage returns count as blanks, so a CRLF line tokenizes the same as an LF line.
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r'))
            ++i;
        // '#' starts a comment only where a token would begin; inside a word such as a#b it stays
        // part of the word.
        if (i >= line.size() || line[i] == '#')
            break;
        Token t;
        if (line[i] == '"') {
            t.quoted = true;
            if (!readQuoted(t.value))
                return false;
        } else {
            std::string word;
            // An unquoted word ends at a blank, '=' or a quote; what ended it decides whether the
            // token is a bare word, a key=value pair or an error.
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' &&
                   line[i] != '=' && line[i] != '"')
                word += line[i++];
            // Keys are lowercased and values keep their case; an unquoted value runs to the next
            // blank, so "x=a=b" gives key x with value "a=b".
            if (i < line.size() && line[i] == '=') {
                ++i;
                t.key = lower(word);
                if (t.key.empty()) {
                    err = "'=' without a key";
                    return false;
                }
                if (i < line.size() && line[i] == '"') {
                    t.quoted = true;
                    if (!readQuoted(t.value))
                        return false;
                } else {
                    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
                        t.value += line[i++];
                }
            } else if (i < line.size() && line[i] == '"') {
                err = "a quote inside '" + word + "' (put a space before it or write key=\"...\")";
                return false;
            } else {
                t.value = word;
            }
        }
        tokens.push_back(std::move(t));
    }
    return true;
}

// Used on raw lines before any substitution, so macro, repeat and end must be written literally
// and cannot come from a variable. A blank or comment line gives "".
std::string firstWord(const std::string& line) {
    std::size_t i = line.find_first_not_of(" \t\r");
    if (i == std::string::npos || line[i] == '#')
        return "";
    std::size_t j = line.find_first_of(" \t\r", i);
    return lower(line.substr(i, j == std::string::npos ? std::string::npos : j - i));
}

// Lists the keys each record kind accepts; runDefault, recordKeys and compileRecord all check
// against it. table.at throws std::out_of_range for a kind that is not listed.
const std::set<std::string>& keysOf(LayoutKind kind) {
    static const std::map<LayoutKind, std::set<std::string>> table = {
        {qv::LK_HEADER, {"width", "height", "pages", "font", "bg", "color", "extra"}},
        {qv::LK_TEXT,
         {"x", "y", "w", "h", "text", "font", "align", "frame", "leader", "opaque", "hidden", "bg",
          "color"}},
        {qv::LK_ENTRY,
         {"x", "y", "w", "h", "field", "index", "tab", "dollars", "cents", "flags", "len",
          "decimals", "align", "frame", "hidden", "bg", "color"}},
        {qv::LK_LINE, {"x1", "y1", "x2", "y2", "x", "y", "w", "h", "color"}},
        {qv::LK_OPTION,
         {"x", "y", "w", "h", "field", "index", "tab", "label", "font", "align", "group", "hidden",
          "bg", "color"}},
        {qv::LK_CHECK,
         {"x", "y", "w", "h", "field", "index", "tab", "label", "font", "align", "group", "nobox",
          "hidden", "color"}},
        {qv::LK_CHOICE, {"x", "y", "w", "h", "field", "offset", "tab", "hidden", "bg"}},
        {qv::LK_SHAPE, {"x", "y", "w", "h", "kind", "pen", "penwidth", "color", "fill"}},
        {qv::LK_HOTSPOT, {"x", "y", "w", "h", "field", "index", "tab"}},
    };
    return table.at(kind);
}

// Keys that stand alone as flags ("frame" is "frame=1").
bool isFlagKey(const std::string& key) {
    // These keys may be written alone; runDefault and recordKeys store a bare flag as "1", and
    // then the look or switch appliers read that value with parseBool.
    static const std::set<std::string> flags = {"frame", "opaque", "hidden", "dollars",
                                                "cents", "group",  "nobox"};
    return flags.count(key) != 0;
}

// Case-insensitive; for any other word it returns false and leaves `out` unchanged.
bool parseBool(const std::string& v, bool& out) {
    const std::string l = lower(v);
    if (l == "1" || l == "yes" || l == "on" || l == "true") {
        out = true;
        return true;
    }
    if (l == "0" || l == "no" || l == "off" || l == "false") {
        out = false;
        return true;
    }
    return false;
}

// Parses through EvalLength, so it accepts whatever expression EvalLength evaluates; the result
// must be a whole number from 0 to max, e.g. "3" passes while "2.5" and "-1" fail.
bool parseUnsigned(const std::string& v, unsigned long max, unsigned long& out) {
    double d = 0;
    std::string err;
    if (!EvalLength(v, d, err) || d < 0 || d != std::floor(d) || d > double(max))
        return false;
    out = static_cast<unsigned long>(d);
    return true;
}

// Checked before any cast to int32, so twips never receives a value that is out of range.
bool fitsInt32(double v) {
    return v >= -2147483648.0 && v <= 2147483647.0;
}

// std::lround rounds halves away from zero: 2.5 becomes 3 and -2.5 becomes -3.
std::int32_t twips(double v) {
    return static_cast<std::int32_t>(std::lround(v));
}

// A field name with an optional element index: "PAID(2)".
bool splitField(const std::string& v, std::string& name, std::optional<unsigned long>& index) {
    // "PAID(2)" gives name PAID and index 2. "PAID(2)x", "(2)" and "PAID()" are all rejected, and
    // the index may be at most 0xFFFF.
    const std::size_t open = v.find('(');
    if (open == std::string::npos) {
        name = v;
        return !name.empty();
    }
    if (v.back() != ')')
        return false;
    name = v.substr(0, open);
    unsigned long n = 0;
    if (name.empty() || !parseUnsigned(v.substr(open + 1, v.size() - open - 2), 0xFFFF, n))
        return false;
    index = n;
    return true;
}

} // namespace

LayoutCompiler::LayoutCompiler() {
    // Presets $page to one page height so the source can position items on later pages, e.g.
    // y=$page+100.
    m_globals["page"] = std::to_string(kLayoutPageHeight);
}

LayoutRecord LayoutCompiler::baseRecord(LayoutKind kind) {
    // Every kind starts visible, in black text, with the same base font; the later default and
    // record keys override these values.
    LayoutRecord r;
    r.kind = kind;
    r.font = {0, 8, 0, 4};
    r.visible = true;
    r.textColor = kColorBlack;
    switch (kind) {
    case qv::LK_HEADER:
        r.pageWidth = kLayoutPageWidth;
        // The page height is stored negative because layout y runs upward; a header's pages= key
        // replaces this value in placeHeader.
        r.pageHeight = -kLayoutPageHeight;
        r.bgColor = kColorCream;
        break;
    case qv::LK_TEXT:
    case qv::LK_ENTRY:
    case qv::LK_OPTION:
    case qv::LK_CHOICE:
        r.bgColor = kColorWhite;
        break;
    case qv::LK_SHAPE:
        r.penColor = kColorBlack;
        r.fillColor = kColorWhite;
        r.penWidth = 1;
        break;
    default:
        break;
    }
    // Lines, shapes and hotspots show no text, so their text colour is zeroed.
    if (kind == qv::LK_SHAPE || kind == qv::LK_LINE || kind == qv::LK_HOTSPOT)
        r.textColor = 0;
    return r;
}

void LayoutCompiler::error(const std::string& where, const std::string& message) {
    // After the stop, further errors are dropped, so the list ends with the "too many errors"
    // note.
    if (m_stopped)
        return;
    m_errors.push_back(where + ": " + message);
    if (m_errors.size() >= kMaxErrors) {
        m_errors.push_back(where + ": too many errors; stopping");
        m_stopped = true;
    }
}

bool LayoutCompiler::readFile(const std::string& path, std::vector<SourceLine>& lines,
                              const std::string& calledFrom) {
    std::error_code ec;
    // A missing file, or a path that names a directory, is reported at `calledFrom`, so an include
    // that fails points at its include line.
    std::ifstream in(path, std::ios::binary);
    if (!fs::is_regular_file(path, ec) || !in) {
        m_errors.push_back((calledFrom.empty() ? path : calledFrom) + ": cannot read " + path);
        return false;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::size_t start = 0;
    int number = 0;
    std::string pending;
    std::string pendingWhere;
    // Using <= here also visits the text after the last newline; a file that ends with a newline
    // therefore yields one last empty line, which runLine ignores.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        std::string line =
            text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // A joined line keeps the location of its first physical line.
        if (pending.empty())
            pendingWhere = path + ":" + std::to_string(number);
        // A backslash at the very end joins the next line.
        if (!line.empty() && line.back() == '\\') {
            // "a \" followed by "b" joins into "a  b": the backslash is dropped and a blank is
            // added in its place.
            line.pop_back();
            pending += line + " ";
        } else {
            lines.push_back({pending + line, pendingWhere});
            pending.clear();
        }
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    // A file whose last line ends with a backslash still emits the text it had gathered.
    if (!pending.empty())
        lines.push_back({pending, pendingWhere});
    return true;
}

bool LayoutCompiler::compileFile(const std::string& path) {
    std::vector<SourceLine> lines;
    if (readFile(path, lines, "")) {
        // Seeding the stack with the canonical path lets relative includes resolve against this
        // file's directory and lets an include of this same file be caught as a cycle.
        m_includeStack.push_back(fs::weakly_canonical(path).string());
        run(lines, {}, 0);
        m_includeStack.pop_back();
    }
    // "No header" is added only when there are no other errors, so it never hides the real cause.
    if (m_errors.empty() && !m_haveHeader)
        m_errors.push_back(path + ": no header record");
    return m_errors.empty();
}

bool LayoutCompiler::compileText(const std::string& text, const std::string& fileName) {
    std::vector<SourceLine> lines;
    std::size_t start = 0;
    int number = 0;
    // Unlike readFile, this splits only on '\n': no '\r' stripping and no backslash joining. With
    // an empty include stack, relative includes resolve against the directory of fileName.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        lines.push_back(
            {text.substr(start, end == std::string::npos ? std::string::npos : end - start),
             fileName + ":" + std::to_string(++number)});
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    run(lines, {}, 0);
    if (m_errors.empty() && !m_haveHeader)
        m_errors.push_back(fileName + ": no header record");
    return m_errors.empty();
}

void LayoutCompiler::run(const std::vector<SourceLine>& lines, const Vars& locals, int depth) {
    for (std::size_t i = 0; i < lines.size() && !m_stopped; ++i) {
        // Counts every line run at any depth, blank lines included, across the whole pass; this is
        // what stops self-calling macros and runaway repeats.
        if (++m_expandedLines > kMaxExpandedLines) {
            error(lines[i].where, "the source expands to more than " +
                                      std::to_string(kMaxExpandedLines) +
                                      " lines (a macro calling itself, or repeats nested "
                                      "too deeply?)");
            m_stopped = true;
            return;
        }
        // i is passed by reference so that a macro or repeat block can move it to its 'end' line;
        // the loop's ++i then steps past that line.
        runLine(lines, i, locals, depth);
    }
}

// What a line starting with a keyword does: the directives by name; any other keyword calls a
// macro or makes a record of that kind.
const LayoutCompiler::Directive* LayoutCompiler::directive(const std::string& keyword) {
    // Maps a keyword to a pointer to a member function; runLine calls it as (this->**d)(st).
    static const std::map<std::string, Directive> table = {
        {"set", &LayoutCompiler::runSet},         {"include", &LayoutCompiler::runInclude},
        {"page", &LayoutCompiler::runPage},       {"origin", &LayoutCompiler::runOrigin},
        {"default", &LayoutCompiler::runDefault},
    };
    const auto d = table.find(keyword);
    return d == table.end() ? nullptr : &d->second;
}

void LayoutCompiler::runLine(const std::vector<SourceLine>& lines, std::size_t& i,
                             const Vars& locals, int depth) {
    const SourceLine& src = lines[i];
    const std::string& where = src.where;
    const std::string first = firstWord(src.text);
    if (first.empty())
        return;
    // Blocks are detected from the raw line, before substitution, so that runBlock can keep the
    // body unexpanded.
    if (first == "macro" || first == "repeat") {
        runBlock(lines, i, locals, depth);
        return;
    }
    if (first == "end") {
        error(where, "'end' without 'macro' or 'repeat'");
        return;
    }

    std::string line;
    std::string err;
    std::vector<LayoutToken> tokens;
    // Substitution comes before tokenizing, so quoting and escaping apply to the values after they
    // have been put in.
    if (!substitute(src.text, locals, m_globals, line, err) || !tokenize(line, tokens, err)) {
        error(where, err);
        return;
    }
    if (tokens.empty())
        return;
    const std::string keyword = lower(tokens[0].value);
    // The keyword must be a bare, unquoted word; a line such as x=1 or "text" is rejected here.
    if (!tokens[0].key.empty() || tokens[0].quoted) {
        error(where, "a line starts with a keyword, not '" + tokens[0].key + "='");
        return;
    }
    const Statement st{where, tokens, locals, depth};
    // Directives are tried before macros, and macros before record kinds; defineMacro refuses
    // names that clash, so a macro never shadows either of the others.
    if (const Directive* d = directive(keyword)) {
        (this->**d)(st);
        return;
    }
    if (auto macro = m_macros.find(keyword); macro != m_macros.end()) {
        callMacro(st, keyword, macro->second);
        return;
    }
    const std::optional<LayoutKind> kind = KindFromKeyword(keyword);
    if (!kind) {
        error(where, "unknown keyword '" + tokens[0].value + "'");
        return;
    }
    compileRecord(st, *kind, keyword);
}

// Blocks keep their body unexpanded; it is expanded at each use.
void LayoutCompiler::runBlock(const std::vector<SourceLine>& lines, std::size_t& i,
                              const Vars& locals, int depth) {
    const SourceLine& src = lines[i];
    const std::string first = firstWord(src.text);
    std::vector<SourceLine> body;
    // Counts nested macro and repeat lines so that an inner 'end' does not close this block.
    int nesting = 1;
    std::size_t j = i + 1;
    for (; j < lines.size(); ++j) {
        const std::string w = firstWord(lines[j].text);
        if (w == "macro" || w == "repeat")
            ++nesting;
        else if (w == "end" && --nesting == 0)
            break;
        body.push_back(lines[j]);
    }
    if (j >= lines.size()) {
        error(src.where, "'" + first + "' without a matching 'end'");
        // With no matching end, the rest of this line list is skipped, since every line after the
        // header belongs to the unclosed block.
        i = lines.size();
        return;
    }
    // Leaves i on the 'end' line; run's ++i continues after it.
    i = j;
    std::string head;
    std::string err;
    std::vector<LayoutToken> tokens;
    // Only the header line is substituted now, with the current locals; the body is substituted
    // later, line by line, at each use.
    if (!substitute(src.text, locals, m_globals, head, err) || !tokenize(head, tokens, err)) {
        error(src.where, err);
        return;
    }
    const Statement st{src.where, tokens, locals, depth};
    if (first == "macro")
        defineMacro(st, std::move(body));
    else
        runRepeat(st, body);
}

void LayoutCompiler::defineMacro(const Statement& st, std::vector<SourceLine> body) {
    const auto& tokens = st.tokens;
    if (tokens.size() < 2 || !tokens[1].key.empty() || tokens[1].quoted) {
        error(st.where, "macro needs a name: macro NAME [PARAM | PARAM=DEFAULT]...");
        return;
    }
    const std::string name = lower(tokens[1].value);
    // Names that are keywords are refused, because runLine would dispatch them before it ever
    // looked for a macro.
    if (name == "end" || name == "macro" || name == "repeat" || directive(name) ||
        KindFromKeyword(name)) {
        error(st.where, "'" + name + "' is a keyword and cannot name a macro");
        return;
    }
    Block block;
    // "macro box w h=100" gives params w and h, with h defaulting to 100. Every parameter name is
    // lowercase, since bare names are lowered here and keys were lowered by tokenize. Defining a
    // name again replaces the earlier macro.
    for (std::size_t t = 2; t < tokens.size(); ++t) {
        const std::string p = tokens[t].key.empty() ? lower(tokens[t].value) : tokens[t].key;
        block.params.push_back(p);
        if (!tokens[t].key.empty())
            block.defaults[p] = tokens[t].value;
    }
    block.body = std::move(body);
    m_macros[name] = std::move(block);
}

// repeat COUNT VAR [from=N] [step=N]
void LayoutCompiler::runRepeat(const Statement& st, const std::vector<SourceLine>& body) {
    const auto& tokens = st.tokens;
    unsigned long count = 0;
    // COUNT may be 0, which runs the body no times; VAR must start with a letter or underscore.
    if (tokens.size() < 3 || !tokens[1].key.empty() ||
        !parseUnsigned(tokens[1].value, kMaxRepeat, count) || !tokens[2].key.empty() ||
        tokens[2].value.empty() || !isNameChar(tokens[2].value[0], true)) {
        error(st.where, "usage: repeat COUNT VAR [from=N] [step=N] (COUNT at most " +
                            std::to_string(kMaxRepeat) + ")");
        return;
    }
    double from = 0, step = 1;
    std::string err;
    for (std::size_t t = 3; t < tokens.size(); ++t) {
        // Any key other than from or step, including a bare extra word with an empty key, is
        // reported as bad.
        double* target = tokens[t].key == "from"   ? &from
                         : tokens[t].key == "step" ? &step
                                                   : nullptr;
        if (!target || !EvalLength(tokens[t].value, *target, err)) {
            error(st.where, "repeat: bad '" + tokens[t].key + "=" + tokens[t].value + "'");
            return;
        }
    }
    if (st.depth >= kMaxDepth) {
        error(st.where, "blocks nested too deeply");
        return;
    }
    // "repeat 3 row from=100 step=240" runs the body with $row set to 100, 340 and 580. Each pass
    // copies the caller's locals, so the variable is gone after the repeat ends.
    for (unsigned long n = 0; n < count; ++n) {
        Vars inner = st.locals;
        inner[lower(tokens[2].value)] = FormatNumber(from + step * double(n));
        std::vector<SourceLine> expanded = body;
        for (SourceLine& l : expanded)
            l.where += " (repeat " + std::to_string(n + 1) + " from " + st.where + ")";
        run(expanded, inner, st.depth + 1);
    }
}

void LayoutCompiler::runSet(const Statement& st) {
    const auto& tokens = st.tokens;
    if (tokens.size() < 2) {
        error(st.where, "usage: set NAME=VALUE ...");
        return;
    }
    for (std::size_t t = 1; t < tokens.size(); ++t) {
        // A bad token is reported and skipped; the other pairs on the same line are still set.
        if (tokens[t].key.empty() || !isNameChar(tokens[t].key[0], true)) {
            error(st.where, "set wants NAME=VALUE, not '" + tokens[t].value + "'");
            continue;
        }
        // Numbers are kept evaluated, so "$a*2" means what it says.
        double v = 0;
        std::string ignored;
        // An unquoted value that EvalLength accepts is stored as its evaluated, formatted number;
        // a quoted value is always stored as written text.
        m_globals[tokens[t].key] = !tokens[t].quoted && EvalLength(tokens[t].value, v, ignored)
                                       ? FormatNumber(v)
                                       : tokens[t].value;
    }
}

void LayoutCompiler::runInclude(const Statement& st) {
    const auto& tokens = st.tokens;
    const std::string& where = st.where;
    if (tokens.size() != 2 || !tokens[1].key.empty()) {
        error(where, "usage: include \"FILE\"");
        return;
    }
    // Both the block depth and the number of files open are capped at kMaxDepth.
    if (st.depth >= kMaxDepth || m_includeStack.size() >= kMaxDepth) {
        error(where, "includes nested too deeply");
        return;
    }
    // The file part of the location; it is used as the base only when no file is on the include
    // stack, as with compileText.
    const std::string from = where.substr(0, where.rfind(':'));
    fs::path path = tokens[1].value;
    if (path.is_relative()) {
        // A relative path is taken from the directory of the file that is currently being read.
        const std::string base = m_includeStack.empty() ? from : m_includeStack.back();
        path = fs::path(base).parent_path() / path;
    }
    const std::string canonical = fs::weakly_canonical(path).string();
    // Comparing canonical paths catches a file that includes itself directly or through other
    // files, even when it is spelled another way.
    for (const std::string& open : m_includeStack) {
        if (open == canonical) {
            error(where, "include of " + tokens[1].value + " includes itself");
            return;
        }
    }
    std::vector<SourceLine> included;
    if (!readFile(path.string(), included, where))
        return;
    m_includeStack.push_back(canonical);
    // The included lines see the caller's locals, so an include inside a macro or repeat can use
    // its variables.
    run(included, st.locals, st.depth + 1);
    m_includeStack.pop_back();
}

void LayoutCompiler::runPage(const Statement& st) {
    const auto& tokens = st.tokens;
    unsigned long n = 0;
    if (tokens.size() != 2 || !tokens[1].key.empty() || !parseUnsigned(tokens[1].value, 100, n) ||
        n < 1) {
        error(st.where, "usage: page N (N from 1)");
        return;
    }
    // "page 2" moves the page top down by one page height. Each new page also resets the origin to
    // 0,0.
    m_pageTop = int(n - 1) * kLayoutPageHeight;
    m_originX = m_originY = 0;
}

void LayoutCompiler::runOrigin(const Statement& st) {
    const auto& tokens = st.tokens;
    int x = 0, y = 0;
    std::string err;
    // Any token that is not x= or y= ends the statement with the origin left as it was.
    for (std::size_t t = 1; t < tokens.size(); ++t) {
        double v = 0;
        if ((tokens[t].key != "x" && tokens[t].key != "y") ||
            !EvalLength(tokens[t].value, v, err) || !fitsInt32(v)) {
            error(st.where, "usage: origin [x=X] [y=Y]");
            return;
        }
        (tokens[t].key == "x" ? x : y) = twips(v);
    }
    // An axis that is not given becomes 0 instead of keeping its old value, so "origin x=100" also
    // sets y back to 0.
    m_originX = x;
    m_originY = y;
}

void LayoutCompiler::runDefault(const Statement& st) {
    const auto& tokens = st.tokens;
    const std::string& where = st.where;
    if (tokens.size() < 2 || !tokens[1].key.empty()) {
        error(where, "usage: default KIND[,KIND...]|* KEY=VALUE ...");
        return;
    }
    std::vector<std::string> kinds;
    std::string list = lower(tokens[1].value);
    // Splits the comma list; an empty item, as in "text,", becomes "" and is reported as an
    // unknown kind.
    for (std::size_t a = 0; a <= list.size();) {
        std::size_t b = list.find(',', a);
        kinds.push_back(list.substr(a, b == std::string::npos ? std::string::npos : b - a));
        if (b == std::string::npos)
            break;
        a = b + 1;
    }
    for (const std::string& k : kinds) {
        const std::optional<LayoutKind> kind = KindFromKeyword(k);
        // "*" stores defaults for every kind without checking keys; recordKeys later keeps only
        // the keys each kind accepts.
        if (k != "*" && !kind) {
            error(where, "default: unknown record kind '" + k + "'");
            return;
        }
        for (std::size_t t = 2; t < tokens.size(); ++t) {
            const std::string key = tokens[t].key.empty() ? lower(tokens[t].value) : tokens[t].key;
            // With a named kind, a key that kind lacks is reported and skipped, while the other
            // keys still apply.
            if (kind && !keysOf(*kind).count(key)) {
                error(where, "default: " + k + " has no key '" + key + "'");
                continue;
            }
            if (tokens[t].key.empty() && !isFlagKey(key)) {
                error(where, "default: '" + key + "' needs a value");
                continue;
            }
            // A bare flag is stored as "1"; a later default for the same kind and key replaces the
            // earlier one.
            m_defaults[k][key] = tokens[t].key.empty() ? "1" : tokens[t].value;
        }
    }
}

void LayoutCompiler::callMacro(const Statement& st, const std::string& name, const Block& block) {
    const auto& tokens = st.tokens;
    // Starts from the caller's locals and then the parameter defaults, so a caller's local with a
    // parameter's name also counts as given for the check below.
    Vars inner = st.locals;
    for (const auto& [k, v] : block.defaults)
        inner[k] = v;
    std::set<std::string> given;
    for (std::size_t t = 1; t < tokens.size(); ++t) {
        std::string key = tokens[t].key;
        std::string value = tokens[t].value;
        if (key.empty()) {
            // A bare word passes 1 to a parameter of that name; a bare quoted string goes to
            // the first parameter not given yet.
            if (!tokens[t].quoted) {
                key = value;
                value = "1";
            } else {
                // If every parameter is already given, key stays empty and the lookup below
                // reports a parameter ''.
                for (const std::string& p : block.params)
                    if (!given.count(lower(p))) {
                        key = p;
                        break;
                    }
            }
        }
        // Names match case-insensitively: with macro label text x=0, the call `label "Hi" X=5`
        // sets text to Hi and x to 5.
        auto p = std::find_if(block.params.begin(), block.params.end(),
                              [&](const std::string& n) { return lower(n) == lower(key); });
        if (p == block.params.end()) {
            error(st.where, "macro " + name + " has no parameter '" + key + "'");
            return;
        }
        inner[*p] = value;
        given.insert(lower(*p));
    }
    // Any parameter that still has no value, neither a default nor a passed value, is an error,
    // and the body does not run.
    for (const std::string& p : block.params) {
        if (!inner.count(p)) {
            error(st.where, "macro " + name + " needs " + p + "=");
            return;
        }
    }
    if (st.depth >= kMaxDepth) {
        error(st.where, "macros nested too deeply");
        return;
    }
    std::vector<SourceLine> expanded = block.body;
    for (SourceLine& l : expanded)
        l.where += " (in macro " + name + " from " + st.where + ")";
    run(expanded, inner, st.depth + 1);
}

// Defaults first (all kinds, then this kind), then the record's own keys; `fromDefault` tells
// which is which, since only the record's own keys may not repeat.
std::vector<LayoutCompiler::KeyValue> LayoutCompiler::recordKeys(const Statement& st,
                                                                 LayoutKind kind) {
    const std::string kindName = KeywordOf(kind);
    std::vector<KeyValue> pairs;
    // "*" defaults are applied first and then the kind's own, so a kind default wins over a shared
    // one. Inside each group, the keys come in std::map order.
    for (const char* k : {"*", kindName.c_str()}) {
        auto d = m_defaults.find(k);
        if (d == m_defaults.end())
            continue;
        for (const auto& [key, value] : d->second)
            if (keysOf(kind).count(key))
                pairs.push_back({key, value, true});
    }
    const auto& tokens = st.tokens;
    for (std::size_t t = 1; t < tokens.size(); ++t) {
        if (!tokens[t].key.empty()) {
            pairs.push_back({tokens[t].key, tokens[t].value, false});
        } else if (tokens[t].quoted &&
                   (kind == qv::LK_TEXT || kind == qv::LK_OPTION || kind == qv::LK_CHECK)) {
            pairs.push_back({kind == qv::LK_TEXT ? "text" : "label", tokens[t].value, false});
        } else if (!tokens[t].quoted && isFlagKey(lower(tokens[t].value))) {
            pairs.push_back({lower(tokens[t].value), "1", false});
        } else {
            // The error is recorded, but the record still compiles, because the draft is not
            // marked bad here.
            error(st.where, kindName + ": '" + tokens[t].value + "' is not KEY=VALUE");
        }
    }
    return pairs;
}

void LayoutCompiler::compileRecord(const Statement& st, LayoutKind kind,
                                   const std::string& keyword) {
    RecordDraft draft(st.where, KeywordOf(kind), baseRecord(kind));
    std::set<std::string> seen;
    for (const KeyValue& kv : recordKeys(st, kind)) {
        // Unknown keys and repeated own keys mark the draft bad; all keys are still checked, so
        // one line reports every problem it has.
        if (!keysOf(kind).count(kv.key)) {
            error(st.where, draft.kindName + " has no key '" + kv.key + "'");
            draft.ok = false;
            continue;
        }
        if (!kv.fromDefault && !seen.insert(kv.key).second) {
            error(st.where, draft.kindName + ": '" + kv.key + "' given twice");
            draft.ok = false;
            continue;
        }
        // Each applier returns false for keys it does not handle. applyLookKey hands its leftovers
        // to applySwitchKey, and applyFieldKey takes the rest. Keys apply in order, so a later key
        // overrides an earlier one that writes the same field.
        if (!applyGeometryKey(draft, kv) && !applyLookKey(draft, kv))
            applyFieldKey(draft, kv);
    }
    if (!draft.ok)
        return;
    // Measured after all keys are applied, so the final text and font are used.
    if (draft.autoWidth)
        draft.c.w = TextWidth(draft.rec.text, draft.rec.font);
    // Runs for every kind: a non-header record before the header is refused, and so is a second
    // header.
    if (!placeHeader(draft))
        return;
    // hline and vline are lines with fewer keys.
    if (kind == qv::LK_LINE ? !placeLine(draft, keyword)
                            : kind != qv::LK_HEADER && !placeBox(draft))
        return;
    // isBound decides which records need a field and a control number.
    if (draft.rec.isBound() && !numberControl(draft))
        return;
    if (m_records.size() >= kMaxRecords) {
        error(st.where, "more than " + std::to_string(kMaxRecords) + " records");
        m_stopped = true;
        return;
    }
    m_records.push_back(std::move(draft.rec));
}

void LayoutCompiler::badValue(RecordDraft& d, const KeyValue& kv, const std::string& what) {
    error(d.where, d.kindName + ": bad " + kv.key + " '" + kv.value + "'" +
                       (what.empty() ? "" : " (" + what + ")"));
    d.ok = false;
}

void LayoutCompiler::lengthValue(RecordDraft& d, const KeyValue& kv, std::optional<double>& out) {
    double v = 0;
    std::string e;
    // On failure, out is left empty, so needs() later reports the coordinate as missing as well.
    if (!EvalLength(kv.value, v, e) || !fitsInt32(v))
        badValue(d, kv, e);
    else
        out = v;
}

// Position and size keys; false when the key is not one of them.
bool LayoutCompiler::applyGeometryKey(RecordDraft& d, const KeyValue& kv) {
    const std::string& key = kv.key;
    // Maps each length key to the Coords member it sets, through a pointer to member.
    static const std::map<std::string, std::optional<double> Coords::*> lengths = {
        {"x", &Coords::x},   {"y", &Coords::y},   {"w", &Coords::w},
        {"h", &Coords::h},   {"x1", &Coords::x1}, {"y1", &Coords::y1},
        {"x2", &Coords::x2}, {"y2", &Coords::y2}, {"leader", &Coords::leader},
    };
    // Only a text record may have w=auto; in any other record, "auto" goes to EvalLength and is
    // reported as bad if it does not evaluate.
    if (key == "w" && d.rec.kind == qv::LK_TEXT && lower(kv.value) == "auto") {
        d.autoWidth = true;
    } else if (auto l = lengths.find(key); l != lengths.end()) {
        lengthValue(d, kv, d.c.*(l->second));
    } else if (key == "width" || key == "height") {
        std::optional<double> v;
        lengthValue(d, kv, v);
        // The height is stored negative, like baseRecord's page height; height=15840 gives
        // pageHeight -15840.
        if (v && *v <= 0)
            badValue(d, kv, "positive twips");
        else if (v)
            (key == "width" ? d.rec.pageWidth : d.rec.pageHeight) =
                key == "width" ? twips(*v) : -twips(*v);
    } else if (key == "pages") {
        unsigned long n = 0;
        // Kept in the draft; placeHeader turns it into the page height, so pages= wins over
        // height= no matter their order.
        if (!parseUnsigned(kv.value, 100, n) || n == 0)
            badValue(d, kv, "1..100");
        else
            d.pages = int(n);
    } else {
        return false;
    }
    return true;
}

// Fonts, colours, texts and the switches of how a record looks; false for other keys.
bool LayoutCompiler::applyLookKey(RecordDraft& d, const KeyValue& kv) {
    const std::string& key = kv.key;
    const std::string& value = kv.value;
    LayoutRecord& rec = d.rec;
    auto colour = [&](std::uint32_t& out) {
        if (!ParseColour(value, out))
            badValue(d, kv, "a colour name, #RRGGBB or 0xVALUE");
    };
    static const std::map<std::string, bool LayoutRecord::*> flags = {
        {"frame", &LayoutRecord::frame},
        {"opaque", &LayoutRecord::opaque},
        {"group", &LayoutRecord::group},
    };
    if (key == "font") {
        if (!ParseFont(value, rec.font))
            badValue(d, kv, "[FACE:]SIZE[b][i][u][s][wN], e.g. 8, 9b, arial:7i, wingdings:10");
    } else if (key == "bg") {
        colour(rec.bgColor);
    } else if (key == "color") {
        // One key sets three colours: the line colour for lines, the pen colour for shapes, and
        // the text colour for everything else.
        colour(rec.kind == qv::LK_LINE    ? rec.lineColor
               : rec.kind == qv::LK_SHAPE ? rec.penColor
                                          : rec.textColor);
    } else if (key == "fill") {
        colour(rec.fillColor);
    } else if (key == "extra") {
        std::uint32_t v = 0;
        unsigned long n = 0;
        // A plain number is tried first; ParseColour then accepts the other spellings, such as 0x
        // values.
        if (parseUnsigned(value, 0xFFFFFFFFul, n))
            rec.pageExtra = std::uint32_t(n);
        else if (ParseColour(value, v)) // 0x... as well
            rec.pageExtra = v;
        else
            badValue(d, kv, "a number");
    } else if (key == "text") {
        if (value.size() > qv::kLayoutMaxText)
            badValue(d, kv, "longer than " + std::to_string(qv::kLayoutMaxText) + " bytes");
        else
            rec.text = value;
    } else if (key == "label") {
        // The label must be shorter than kLayoutLabelSize, while the text may be as long as
        // kLayoutMaxText.
        if (value.size() >= qv::kLayoutLabelSize)
            badValue(d, kv, "longer than " + std::to_string(qv::kLayoutLabelSize - 1) + " bytes");
        else
            rec.label = value;
    } else if (key == "align") {
        if (!ParseAlign(value, rec.align))
            badValue(d, kv, "left, center, right, or a number");
    } else if (auto f = flags.find(key); f != flags.end()) {
        if (!parseBool(value, rec.*(f->second)))
            badValue(d, kv, "1 or 0");
    } else {
        return applySwitchKey(d, kv);
    }
    return true;
}

// The keys that switch a record's property off or set one bit of its layout flags.
bool LayoutCompiler::applySwitchKey(RecordDraft& d, const KeyValue& kv) {
    const std::string& key = kv.key;
    bool on = false;
    if (key != "hidden" && key != "nobox" && key != "dollars" && key != "cents")
        return false;
    if (!parseBool(kv.value, on)) {
        badValue(d, kv, "1 or 0");
        return true;
    }
    LayoutRecord& rec = d.rec;
    if (key == "hidden") {
        // hidden=1 clears visible and nobox=1 clears boxed; both record fields are the opposite of
        // their keys.
        rec.visible = !on;
    } else if (key == "nobox") {
        rec.boxed = !on;
    } else {
        // dollars and cents each set or clear one bit of layoutFlags; a flags= applied after them
        // replaces the whole value, these bits included.
        const unsigned bit = key == "dollars" ? qv::LF_WHOLE_DOLLARS : qv::LF_APPEND_ZERO_CENTS;
        rec.layoutFlags =
            static_cast<std::uint16_t>(on ? rec.layoutFlags | bit : rec.layoutFlags & ~bit);
    }
    return true;
}

// The field binding, control order and shape keys.
void LayoutCompiler::applyFieldKey(RecordDraft& d, const KeyValue& kv) {
    const std::string& key = kv.key;
    const std::string& value = kv.value;
    LayoutRecord& rec = d.rec;
    // Parses 0..max and casts to the type of its target, so one lambda serves both the 16-bit and
    // the 8-bit fields.
    auto number = [&](unsigned long max, auto& out) {
        unsigned long v = 0;
        if (!parseUnsigned(value, max, v))
            badValue(d, kv, "0.." + std::to_string(max));
        else
            out = static_cast<std::remove_reference_t<decltype(out)>>(v);
    };
    if (key == "flags") {
        number(0xFFFF, rec.layoutFlags);
    } else if (key == "len" || key == "decimals") {
        // len and decimals are two names that write the same field.
        number(0xFF, rec.decimals);
    } else if (key == "field") {
        std::string name;
        std::optional<unsigned long> elem;
        if (!splitField(value, name, elem))
            badValue(d, kv, "NAME or NAME(INDEX)");
        else if (name.size() >= qv::kLayoutNameSize)
            badValue(d, kv,
                     "longer than " + std::to_string(qv::kLayoutNameSize - 1) + " characters");
        else {
            rec.fieldName = name;
            // field=PAID(2) also sets the index; an index= key applied later overrides it.
            if (elem)
                d.index = elem;
        }
    } else if (key == "index" || key == "tab") {
        unsigned long v = 0;
        if (!parseUnsigned(value, 0xFFFF, v))
            badValue(d, kv, "0..65535");
        else
            (key == "index" ? d.index : d.tab) = v;
    } else if (key == "offset") {
        number(0xFFFF, rec.fieldOffset);
    } else if (key == "kind") {
        if (!ParseShape(value, rec.shape))
            badValue(d, kv, "rect, ellipse, round or a number");
    } else if (key == "pen") {
        if (!ParsePenStyle(value, rec.penStyle))
            badValue(d, kv, "solid, dash, dot, dashdot, dashdotdot, null, inside or a number");
    } else if (key == "penwidth") {
        number(0xFF, rec.penWidth);
    }
}

// A layout has one header, as its first record.
bool LayoutCompiler::placeHeader(RecordDraft& d) {
    if (d.rec.kind != qv::LK_HEADER) {
        // Every record compiled before a header gets this error.
        if (!m_haveHeader)
            error(d.where, "the first record must be a header");
        return m_haveHeader;
    }
    if (m_haveHeader) {
        error(d.where, "a second header (a layout has one, as its first record)");
        return false;
    }
    if (!m_records.empty()) {
        error(d.where, "the header must be the first record");
        return false;
    }
    if (d.pages)
        d.rec.pageHeight = -*d.pages * kLayoutPageHeight;
    m_haveHeader = true;
    return true;
}

bool LayoutCompiler::needs(RecordDraft& d, std::initializer_list<NeededLength> list) {
    std::string missing;
    // Lists every missing name at once, e.g. "text needs x, w".
    for (const auto& [name, v] : list)
        if (!v->has_value())
            missing += std::string(missing.empty() ? "" : ", ") + name;
    if (!missing.empty())
        error(d.where, d.kindName + " needs " + missing);
    return missing.empty();
}

bool LayoutCompiler::inRange(RecordDraft& d, double v) {
    if (!fitsInt32(v)) {
        error(d.where, d.kindName + ": a coordinate is out of range");
        return false;
    }
    return true;
}

double LayoutCompiler::layoutY(double y) const {
    // Turns a y measured downward from the page top and origin into layout y, which runs upward.
    // On page 2 with origin y 0, y=100 gives -(kLayoutPageHeight + 100).
    return -(double(m_pageTop + m_originY) + y);
}

bool LayoutCompiler::placeLine(RecordDraft& d, const std::string& keyword) {
    Coords& c = d.c;
    if (keyword == "hline") {
        // "hline x=100 y=200 w=300" becomes a line from (100,200) to (400,200); a vline adds h to
        // y in the same way.
        if (!needs(d, {{"x", &c.x}, {"y", &c.y}, {"w", &c.w}}))
            return false;
        c.x1 = *c.x;
        c.x2 = *c.x + *c.w;
        c.y1 = c.y2 = c.y;
    } else if (keyword == "vline") {
        if (!needs(d, {{"x", &c.x}, {"y", &c.y}, {"h", &c.h}}))
            return false;
        c.x1 = c.x2 = c.x;
        c.y1 = *c.y;
        c.y2 = *c.y + *c.h;
    } else if (c.x || c.y || c.w || c.h) {
        error(d.where, "line takes x1 y1 x2 y2 (hline: x y w, vline: x y h)");
        return false;
    } else if (!needs(d, {{"x1", &c.x1}, {"y1", &c.y1}, {"x2", &c.x2}, {"y2", &c.y2}})) {
        return false;
    }
    // x is shifted by the origin and y by layoutY, the same as for boxes.
    const double vx1 = *c.x1 + m_originX, vx2 = *c.x2 + m_originX;
    const double vy1 = layoutY(*c.y1), vy2 = layoutY(*c.y2);
    if (!inRange(d, vx1) || !inRange(d, vx2) || !inRange(d, vy1) || !inRange(d, vy2))
        return false;
    d.rec.x1 = twips(vx1);
    d.rec.x2 = twips(vx2);
    d.rec.y1 = twips(vy1);
    d.rec.y2 = twips(vy2);
    return true;
}

bool LayoutCompiler::placeBox(RecordDraft& d) {
    Coords& c = d.c;
    if (!needs(d, {{"x", &c.x}, {"y", &c.y}, {"w", &c.w}, {"h", &c.h}}))
        return false;
    const double left = *c.x + m_originX, top = layoutY(*c.y);
    // All four edges are checked before conversion, so no stored value can overflow int32.
    if (!inRange(d, left) || !inRange(d, top) || !inRange(d, top - *c.h) ||
        !inRange(d, left + *c.w))
        return false;
    // The box hangs down from its top: y up makes the stored height negative.
    d.rec.box = {twips(top), twips(left), -twips(*c.h), twips(*c.w)};
    if (!c.leader)
        return true;
    const double leader = *c.leader + m_originX;
    if (!inRange(d, leader))
        return false;
    d.rec.leaderEnd = twips(leader);
    // The dots end 90 twips before the leader end; a text reaching past that would run into
    // the box the leader leads to.
    if (left + *c.w > leader - 90) {
        error(d.where, "text is " + FormatNumber(std::ceil(*c.w)) + " twips wide, " +
                           FormatNumber(std::ceil(left + *c.w - (leader - 90))) +
                           " more than the room before its leader end (shorten it or " +
                           "break it onto two lines)");
        return false;
    }
    return true;
}

// A bound record needs its field and takes the next control number unless tab= sets it.
bool LayoutCompiler::numberControl(RecordDraft& d) {
    LayoutRecord& rec = d.rec;
    // A bound record without field= is refused, and it takes no control number.
    if (rec.fieldName.empty()) {
        error(d.where, d.kindName + " needs field=");
        return false;
    }
    if (d.index)
        rec.elementIndex = static_cast<std::uint16_t>(*d.index);
    if (d.tab) {
        m_controlNumber = int(*d.tab);
    } else if (m_controlNumber >= 0xFFFF) {
        error(d.where, "more than 65535 control numbers");
        return false;
    } else {
        ++m_controlNumber;
    }
    rec.controlNumber = static_cast<std::uint16_t>(m_controlNumber);
    return true;
}

} // namespace qvdat
