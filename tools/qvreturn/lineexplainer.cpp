/*
 * Builds the trace of one field with qv::CLineTrace over the modules, appending its text to `out`.
 */
#include "lineexplainer.h"

#include "fields/linetrace.h"

namespace qvreturn {

bool LineExplainer::explain(CField* field, std::string& out, std::string& error) {
    qv::TraceLine line;
    if (!qv::CLineTrace(m_modules).Build(field, line, error))
        return false;
    out += qv::CLineTrace::Text(line);
    return true;
}

} // namespace qvreturn
