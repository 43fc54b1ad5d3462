#pragma once

#include <string>

namespace qv {
class ModuleSet;
}

// The review's alerts for fields the user overrode or marked as estimates: one audit script
// per active module, "AD_<code>Overrides.ivs" in `folder` (US for the federal module), with
// one question per such field. Each question's Next Audit names the one after it, so the
// last names a question that does not exist and ends the walk.
class OverrideScripts final {
public:
    // `efileable` adds the sentence that an overridden field stops electronic filing. A module
    // whose file cannot be written is skipped.
    static void Write(const qv::ModuleSet& modules, const std::string& folder, bool overrides,
                      bool estimates, bool efileable);

    // The text of one question (number n) for field FORM.FIELD(k) of the copy at ordinal.
    static std::string Question(long n, bool estimate, const std::string& form,
                                const std::string& field, int k, int ordinal, bool efileable);
};
