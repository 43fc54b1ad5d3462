#pragma once

#include <string>
#include <vector>

class CDataFile;
struct CFormManager;

// The steps panel's topics: "text|level|target|done-field" lines read from "Topics.ivs" in
// the program's folder, else from the federal data file's "Topics" entry.
class TopicList final {
public:
    enum Level { Parent = 0, Child = 1, GrandChild = 2 };
    struct Topic {
        std::string text;
        Level level = Parent;
        std::string target;    // SCRIPT_QUESTION
        std::string doneField; // FORM.FIELD of the federal module, or empty
        // The list row's text and data, as the panel shows and searches them.
        std::string RowText() const;
        std::string RowData() const;
    };

    // False when neither source could be read.
    bool Load(const std::string& folder, CDataFile* federalData);
    // One topic per line; lines that are empty or begin with "/" are skipped.
    void Parse(const std::string& text);

    const std::vector<Topic>& topics() const { return m_topics; }
    // The first row whose data holds the full name (upper-cased), or -1.
    int RowOf(const std::string& fullName) const;
    // Whether a row's done-field is set: copy 1 of the named federal form.
    static bool IsDone(CFormManager* federal, const Topic& topic);

private:
    std::vector<Topic> m_topics;
};
