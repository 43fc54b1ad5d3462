#pragma once

#include "app/help/helphistory.h"
#include "platform/messages.h"

#include <QDialog>

#include <string>
#include <vector>

class HtmlWindow;
class QComboBox;

namespace qv {

class StripButton;

// The topic keys that belong to the question on screen, one per kind of help, set by the
// interview as questions change; F1, F2, F3 and the archive list open them.
struct HelpContext {
    std::string programKey;
    std::string taxGuideKey;
    std::string expertKey;
    std::string instructionsArchive = "FEDERAL INSTRUCTIONS";
    std::string instructionsKey;
};

// The help viewer: a modeless window with the list of help archives, Back and Forward through
// the topics seen, the Index, Search and Print buttons, and the page window showing the topic.
// There is at most one; it is made on first use and lives until it is closed.
class CHelpDialog final : public QDialog, public pf::MsgTarget {
public:
    enum : int {
        IDD = 530,
        IdArchives = 157,
        IdBack = 141,
        IdForward = 142,
        IdIndex = 147,
        IdSearch = 143,
        IdPrint = 146,
        IdPage = 145,
    };

    // The viewer when there is one.
    static CHelpDialog* instance();
    // The viewer, made when there is none yet.
    static CHelpDialog* ensure();
    // Shows `topic` of the archive file `archivePath` in the viewer (made if needed).
    static void ShowTopic(const std::string& archivePath, const std::string& topic);
    // The archive name (no folder, no ".DAT") of the viewer's current archive; "PROGRAM HELP"
    // when there is no viewer or no archive yet.
    static std::string currentArchiveName();
    static HelpContext& context();

    ~CHelpDialog() override;

    void showTopic(const std::string& archivePath, const std::string& topic, bool record = true);
    void Back();
    void Forward();
    void Index();
    void Search();
    // Prints the topic as a document of its own; the number of pages printed.
    int Print();
    void chooseArchive(int entry);

    HtmlWindow* page() const { return m_page; }
    QComboBox* archives() const { return m_archives; }
    const HelpHistory& history() const { return m_history; }
    const std::string& archivePath() const { return m_archivePath; }
    // The archive name behind entry `entry` of the list.
    std::string archiveOfEntry(int entry) const;

    pf::LRESULT onMessage(unsigned msg, pf::WPARAM wparam, pf::LPARAM lparam) override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    explicit CHelpDialog(QWidget* parent);
    void makeButtons();
    void fillArchives();
    void followArchive();
    void updateButtons();
    void showLink(const std::string& link);
    // ARCHIVE/TOPIC of a topic of the current archive.
    std::string linkOf(const std::string& archivePath, const std::string& topic) const;

    QComboBox* m_archives = nullptr;
    HtmlWindow* m_page = nullptr;
    std::vector<StripButton*> m_buttons;
    HelpHistory m_history;
    std::string m_archivePath;
    std::string m_topic;
    bool m_following = false;
};

} // namespace qv
