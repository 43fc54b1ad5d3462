/*
 * Turns a field's flags into its status-bar text, testing them in a fixed order so that the first
 * match wins.
 */
#include "app/frame/fieldstatus.h"

#include <quorva/field.h>

namespace qv {

std::string FieldStatusText(unsigned flags) {
    if (flags & FF_OVERRIDDEN)
        return "Overridden field";
    if (flags & FF_PROTECTED)
        return "Protected field";
    // A calculated field the user may type into falls through to the next tests: with estimated
    // set it reads "Estimated field", without it "User entered field".
    if ((flags & FF_CALCULATED) && !(flags & FF_ENTERABLE))
        return "Calculated field";
    if (flags & FF_ESTIMATED)
        return "Estimated field";
    return "User entered field";
}

std::string FieldStatusText(CField& field) {
    // Only the five flags tested above are copied, so this gives the same text as the unsigned
    // overload.
    unsigned flags = 0;
    for (unsigned bit : {FF_OVERRIDDEN, FF_PROTECTED, FF_CALCULATED, FF_ENTERABLE, FF_ESTIMATED}) {
        if (field.TestFlag(bit))
            flags |= bit;
    }
    return FieldStatusText(flags);
}

} // namespace qv
