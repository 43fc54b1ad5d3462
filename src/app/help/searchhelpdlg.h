#pragma once

#include "html/help/helpsearchindex.h"
#include "html/help/helptopictable.h"

#include <QDialog>

#include <string>

class QLineEdit;
class QListWidget;

namespace qv {

// Finds a topic of one help archive: typing selects the first key that begins with the text
// typed (shortened a character at a time until one does); Find Text lists every topic whose
// text holds all the words typed, best match first. Display Topic closes the dialog with the
// selected topic.
class CSearchHelpDlg final : public QDialog {
public:
    enum : int { IDD = 535, IdText = 1042, IdTopics = 1043, IdDisplay = 1, IdFind = 1044 };

    CSearchHelpDlg(const std::string& archivePath, QWidget* parent = nullptr);
    // Runs the dialog on an archive and opens the topic chosen in the help viewer.
    static void Run(const std::string& archivePath, QWidget* parent);

    // Lists the topics holding every word of `query`, ranked; the first is selected. The
    // number of topics listed.
    int FindText(const std::string& query);
    // The topic of the selected entry, set when the dialog closed with Display Topic.
    const std::string& chosenTopic() const { return m_chosen; }
    QListWidget* topics() const { return m_list; }
    QLineEdit* edit() const { return m_edit; }

    // The text index of an archive, read on first use and kept for the rest of the run.
    static const HelpSearchIndex& indexOf(const std::string& archivePath);

private:
    void fillKeys();
    void selectByPrefix(const QString& text);
    void display();

    std::string m_archive;
    HelpTopicTable m_table;
    QLineEdit* m_edit = nullptr;
    QListWidget* m_list = nullptr;
    std::string m_chosen;
    // Topics of the rows after a Find Text; empty while the list shows the keys.
    std::vector<std::string> m_found;
};

} // namespace qv
