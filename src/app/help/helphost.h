#pragma once

#include <string>

namespace qv {

class CTaxApp;

// The help subsystem in the program: fills the help seams (the help commands, the help
// buttons of dialogs and views, links clicked in pages) and keeps the help context and the
// help pane on the topic of the question on screen.
class HelpHost final {
public:
    explicit HelpHost(CTaxApp& app);
    ~HelpHost();
    HelpHost(const HelpHost&) = delete;
    HelpHost& operator=(const HelpHost&) = delete;

    // "ARCHIVE/KEY" opens the topic the key names (or the page of that name) in the viewer;
    // "ARCHIVE/" or "" the topic of the question on screen; "ARCHIVE/?search" the search
    // dialog; a text without an archive is a key of Program Help.
    void ShowHelp(const std::string& spec);
    // The interview shows `question`, whose help is `page` of `archive`.
    void SetContext(const std::string& question, const std::string& archive,
                    const std::string& page);

private:
    void open(const std::string& archive, const std::string& keyOrPage);
    std::string contextKey(const std::string& archive) const;

    CTaxApp& m_app;
};

} // namespace qv
