#pragma once

#include <string>
#include <vector>

struct CFormManager;

namespace qv {
class ModuleSet;
}

// A question's field assignments, "FORM.FIELD[(INDEX)],COPY,VALUE": COPY is CURRENTCOPY (the
// copy the interview works on), NEWCOPY, ALLCOPIES or an ordinal; VALUE a number. Inverted,
// a zero value sets 1 and any other sets 0, undoing the question when the user goes back.
class SetFields final {
public:
    // `currentCopy` is the copy number CURRENTCOPY stands for. A field that belongs to a
    // group of choices becomes the group's choice; a zero value for such a field ends the
    // whole list at once. True when a field's value changed.
    static bool Apply(const qv::ModuleSet& modules, const std::vector<std::string>& lines,
                      bool invert, int currentCopy);

private:
    // The lines themselves; each form manager met is held back and added to `held`. True when
    // a field's value changed.
    static bool ApplyLines(const qv::ModuleSet& modules, const std::vector<std::string>& lines,
                           bool invert, int currentCopy, std::vector<CFormManager*>& held);
};
