/*
 * Joins script and name with an underscore to form a question's full name.
 */
#include "core/question.h"

std::string Question::FullName() const {
    return script + "_" + name;
}
