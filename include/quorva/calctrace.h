#pragma once

#include <quorva/export.h>

#include <cstdint>

struct CFormCopy;
struct CFormManager;

// One value a calculated line was made from: a line or an entry of a copy of the same module.
struct QvTraceInput {
    int form;           // form index (FindForm)
    int copyNumber;     // the copy's identity (FindFormCopy)
    int field;          // field number (GetField)
    int entered;        // non-zero: typed by the user, not calculated
    std::int64_t value; // money in cents; counts and checks as they are
};

// "Why this amount?": how a module calculated one line. An optional export of a calc library;
// a module without it explains nothing, so the program resolves the symbol and offers
// explanations only when it is there.
//
// For field number `field` of `copy` (a copy of `fm`, a manager this library made), writes the
// formula, in which {0}, {1}, ... stand for the inputs, and the rule, the instruction sentence
// the line follows, into the buffers (zero-terminated, cut to fit), and up to maxInputs inputs
// in formula order. Answers the number of inputs the line has, which may be more than
// maxInputs, or -1 when the last calculation recorded nothing for the field. Explains what
// the last RecalculateAll recorded; a line the user overrode keeps its trace of what the
// module would have entered.
QUORVA_EXPORT int ExplainFieldCalculation(CFormManager* fm, CFormCopy* copy, int field,
                                          char* formula, int formulaSize, char* rule, int ruleSize,
                                          QvTraceInput* inputs, int maxInputs);
using ExplainFieldCalculationProc = int (*)(CFormManager*, CFormCopy*, int, char*, int, char*, int,
                                            QvTraceInput*, int);
