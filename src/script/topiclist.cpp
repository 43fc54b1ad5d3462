/*
 * Builds the steps panel's topic list from bar-separated text, read from a file when one is found
 * or else from an entry of a data file. Parse turns each line into a Topic, and RowText and
 * RowData render the panel's row. RowOf searches the rendered data. IsDone looks a topic's
 * done-field up in copy 1 of a form through a form manager.
 */
#include "script/topiclist.h"

#include "platform/paths.h"
#include "platform/text.h"
#include "storage/datafile.h"

#include <quorva/field.h>
#include <quorva/formcopy.h>
#include <quorva/formmanager.h>

#include <fstream>
#include <sstream>

namespace {

std::string Trim(const std::string& s) {
    // Strips spaces, tabs, CR and LF from both ends. A line of only these becomes empty.
    const std::size_t b = s.find_first_not_of(" \t\r\n");
    const std::size_t e = s.find_last_not_of(" \t\r\n");
    return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

std::vector<std::string> SplitBars(const std::string& line) {
    // Always yields at least one part, and empty parts are kept: "a||b" gives "a", "", "b". A
    // missing bar takes the rest of the line, because substr with npos runs to the end.
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (;;) {
        const std::size_t bar = line.find('|', from);
        parts.push_back(Trim(line.substr(from, bar == std::string::npos ? bar : bar - from)));
        if (bar == std::string::npos)
            return parts;
        from = bar + 1;
    }
}

} // namespace

std::string TopicList::Topic::RowText() const {
    static const char* const kIndent[] = {"  ", "\t ", "\t\t"};
    // Indexed by the level (0 to 2). The indent is followed by a tab before the topic's text.
    return kIndent[level] + std::string("\t") + text;
}

std::string TopicList::Topic::RowData() const {
    // For example, level Child, target "X_Q" and done-field "F.D" give "Child|X_Q|F.D.1". With no
    // done-field the row ends in a bar.
    static const char* const kLevel[] = {"Parent", "Child", "GrandChild"};
    return std::string(kLevel[level]) + "|" + target + "|" +
           (doneField.empty() ? "" : doneField + ".1");
}

void TopicList::Parse(const std::string& text) {
    m_topics.clear();
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        line = Trim(line);
        if (line.empty() || line[0] == '/')
            continue;
        const std::vector<std::string> parts = SplitBars(line);
        Topic t;
        // SplitBars always gives at least one part, so parts[0] is there even for a line with no
        // bar.
        t.text = parts[0];
        const std::string level = parts.size() > 1 ? pf::upper(parts[1]) : std::string();
        // The level is matched in any case. A missing or unknown level becomes Parent.
        t.level = level == "CHILD" ? Child : level == "GRANDCHILD" ? GrandChild : Parent;
        t.target = parts.size() > 2 ? parts[2] : std::string();
        t.doneField = parts.size() > 3 ? parts[3] : std::string();
        m_topics.push_back(std::move(t));
    }
}

bool TopicList::Load(const std::string& folder, CDataFile* federalData) {
    // A readable file wins over the data file, whatever it holds.
    std::ifstream file(pf::findFile(folder + "Topics.ivs"), std::ios::binary);
    if (file) {
        std::ostringstream all;
        all << file.rdbuf();
        Parse(all.str());
        return true;
    }
    // A missing data file or a zero-length entry both count as nothing to read.
    const std::uint32_t length = federalData ? federalData->GetLength("Topics") : 0;
    if (!length)
        return false;
    std::string entry(length, '\0');
    if (federalData->Get("Topics", entry.data()) != 1)
        return false;
    // NUL-terminated lines, the list ended by an empty one.
    std::string lines;
    std::size_t from = 0;
    while (from < entry.size()) {
        const std::size_t nul = entry.find('\0', from);
        // For example, "a\0b\0\0" becomes "a\nb\n". A last line with no NUL is still taken.
        const std::string line = entry.substr(from, nul == std::string::npos ? nul : nul - from);
        if (line.empty())
            break;
        lines += line + "\n";
        if (nul == std::string::npos)
            break;
        from = nul + 1;
    }
    Parse(lines);
    return true;
}

int TopicList::RowOf(const std::string& fullName) const {
    const std::string wanted = pf::upper(fullName);
    for (std::size_t i = 0; i < m_topics.size(); ++i) {
        // A substring test, so a target that is part of a longer target or field name also
        // matches. The first matching row wins.
        if (pf::upper(m_topics[i].RowData()).find(wanted) != std::string::npos)
            return int(i);
    }
    return -1;
}

bool TopicList::IsDone(CFormManager* federal, const Topic& topic) {
    const std::size_t dot = topic.doneField.find('.');
    if (!federal || dot == std::string::npos)
        return false;
    const std::string form = topic.doneField.substr(0, dot);
    // Only the part between the first and second dots is the field: "F.D.1" looks up field "D".
    const std::size_t end = topic.doneField.find('.', dot + 1);
    const std::string field =
        topic.doneField.substr(dot + 1, end == std::string::npos ? end : end - dot - 1);
    const int formIndex = federal->FindForm(form.c_str());
    // Each lookup runs only if the one before it gave a nonzero index or a non-null copy.
    // Otherwise the chain ends in false.
    CFormCopy* copy = formIndex ? federal->FindFormCopy(formIndex, 1) : nullptr;
    const int fieldIndex = copy ? federal->FindField(formIndex, field.c_str(), 0) : 0;
    CField* f = fieldIndex ? copy->GetField(fieldIndex) : nullptr;
    return f && f->IsSet();
}
