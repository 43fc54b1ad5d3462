#pragma once

#include <functional>
#include <string>

class CMemDataFile;
class QWidget;
struct CFormCopy;
struct CFormManager;

namespace qv {

// Deleting a form copy the way the forms explorer and its dialogs do: the required-form
// refusal, the question (or the "Deleting Form(s)" dialog when related copies go with it),
// the deletion with every line-item detail, and the "Form Recreated" notice when the module
// makes the kind again at once.
class CopyDeletion final {
public:
    static constexpr const char* kRequired = "%s is a required form and may not be deleted.";
    static constexpr const char* kQuestion = "Do you wish to delete %s?";
    static constexpr const char* kRelatedIntro = "You have elected to delete your %s. \n\n";
    static constexpr const char* kRelatedText =
        "By doing so you will also delete all of the forms related to it. \nPlease review the "
        "forms in the list below before deleting.";
    static constexpr const char* kRecreated =
        "Due to previous entries on forms listed below %s will be automatically recreated.";

    struct Context {
        CMemDataFile* returnFile = nullptr;
        std::function<void()> markModified;
        QWidget* parent = nullptr;
    };

    // True when the copy was deleted (it may have been recreated since).
    static bool Run(const Context& context, CFormCopy* copy);

    // Module title + " " + form title, plus " - " and the copy title when it has one.
    static std::string CopyName(CFormCopy* copy);
    // Module title + " " + the form's long title.
    static std::string KindName(CFormManager* fm, int form);
    // `format` with its one %s replaced by `text`.
    static std::string Fill(const char* format, const std::string& text);
};

} // namespace qv
