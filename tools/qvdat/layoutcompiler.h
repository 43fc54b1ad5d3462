#pragma once

#include "views/formlayout.h"

#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// Compiles the readable layout source (content/LAYOUTS.md describes it) into the
// binary records of a form layout. Errors carry "file:line: " and do not stop the pass, so
// one run reports every bad line; the records are only meaningful when there are none.
namespace qvdat {

// Height of one printed page of a layout: the layout printer shows the records whose top
// lies within successive bands of this many twips.
inline constexpr int kLayoutPageHeight = 11200;
inline constexpr int kLayoutPageWidth = 9300;

// One word of a source line: a bare word, a quoted string or KEY=VALUE.
struct LayoutToken {
    std::string key; // empty for a bare word or quoted string
    std::string value;
    bool quoted = false;
};

class LayoutCompiler final {
public:
    LayoutCompiler();

    bool compileFile(const std::string& path);
    bool compileText(const std::string& text, const std::string& fileName);

    const std::vector<qv::LayoutRecord>& records() const { return m_records; }
    const std::vector<std::string>& errors() const { return m_errors; }

    // The record a keyword starts from before its own keys are applied; the dumper leaves out
    // what equals it.
    static qv::LayoutRecord baseRecord(qv::LayoutKind kind);

private:
    struct SourceLine {
        std::string text;
        std::string where; // "file:line", with the macro call chain when expanded
    };
    struct Block {
        std::vector<std::string> params; // macro parameter names, in order
        std::map<std::string, std::string> defaults;
        std::vector<SourceLine> body;
    };
    using Vars = std::map<std::string, std::string>;
    // A tokenized line with where it came from and the scope it runs in.
    struct Statement {
        const std::string& where;
        const std::vector<LayoutToken>& tokens;
        const Vars& locals;
        int depth;
    };
    using Directive = void (LayoutCompiler::*)(const Statement&);
    struct KeyValue {
        std::string key, value;
        bool fromDefault;
    };
    // Where a record's coordinates land, gathered before the page and origin are applied.
    struct Coords {
        std::optional<double> x, y, w, h, x1, y1, x2, y2, leader;
    };
    // A record while its keys are read: what the keys gave, and whether all were good.
    struct RecordDraft {
        RecordDraft(const std::string& at, std::string kind, qv::LayoutRecord base)
            : where(at), kindName(std::move(kind)), rec(std::move(base)) {}
        const std::string& where;
        std::string kindName;
        qv::LayoutRecord rec;
        Coords c;
        std::optional<unsigned long> tab;
        std::optional<unsigned long> index;
        std::optional<int> pages;
        bool autoWidth = false; // text: as wide as its text in its font
        bool ok = true;
    };
    using NeededLength = std::pair<const char*, const std::optional<double>*>;

    bool readFile(const std::string& path, std::vector<SourceLine>& lines,
                  const std::string& calledFrom);
    void run(const std::vector<SourceLine>& lines, const Vars& locals, int depth);
    void runLine(const std::vector<SourceLine>& lines, std::size_t& i, const Vars& locals,
                 int depth);
    static const Directive* directive(const std::string& keyword);
    void runBlock(const std::vector<SourceLine>& lines, std::size_t& i, const Vars& locals,
                  int depth);
    void defineMacro(const Statement& st, std::vector<SourceLine> body);
    void runRepeat(const Statement& st, const std::vector<SourceLine>& body);
    void runSet(const Statement& st);
    void runInclude(const Statement& st);
    void runPage(const Statement& st);
    void runOrigin(const Statement& st);
    void runDefault(const Statement& st);
    void callMacro(const Statement& st, const std::string& name, const Block& block);
    std::vector<KeyValue> recordKeys(const Statement& st, qv::LayoutKind kind);
    void compileRecord(const Statement& st, qv::LayoutKind kind, const std::string& keyword);
    void badValue(RecordDraft& d, const KeyValue& kv, const std::string& what);
    void lengthValue(RecordDraft& d, const KeyValue& kv, std::optional<double>& out);
    bool applyGeometryKey(RecordDraft& d, const KeyValue& kv);
    bool applyLookKey(RecordDraft& d, const KeyValue& kv);
    bool applySwitchKey(RecordDraft& d, const KeyValue& kv);
    void applyFieldKey(RecordDraft& d, const KeyValue& kv);
    bool placeHeader(RecordDraft& d);
    bool placeLine(RecordDraft& d, const std::string& keyword);
    bool placeBox(RecordDraft& d);
    bool numberControl(RecordDraft& d);
    bool needs(RecordDraft& d, std::initializer_list<NeededLength> list);
    bool inRange(RecordDraft& d, double v);
    double layoutY(double y) const;
    void error(const std::string& where, const std::string& message);

    std::vector<qv::LayoutRecord> m_records;
    std::vector<std::string> m_errors;
    std::map<std::string, std::string> m_globals;
    std::map<std::string, Block> m_macros;
    std::map<std::string, std::map<std::string, std::string>> m_defaults; // kind -> key=value
    std::vector<std::string> m_includeStack;
    int m_pageTop = 0; // twips below the layout's top where the current page starts
    int m_originX = 0;
    int m_originY = 0;
    int m_controlNumber = 0; // last control number given
    bool m_haveHeader = false;
    std::size_t m_expandedLines = 0;
    bool m_stopped = false; // too many errors or lines: the rest is skipped
};

} // namespace qvdat
