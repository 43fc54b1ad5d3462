#pragma once

#include <string>
#include <utility>
#include <vector>

struct CFormCopy;
struct CFormManager;

namespace qv {

class ModulePrintItem;

// A list the module fills a fixed number of rows of on a form (row fields with elements 0 to
// rows - 1) from the copies of another form, such as the payers of Schedule B. When there
// are more copies than rows, the form's last row refers to a statement printed after the form
// that lists every copy, so that nothing is left off the paper.
struct PrintList {
    std::string form;   // the printed form, upper case
    std::string title;  // the line, for the statement's heading: "Line 1, Interest"
    std::string source; // the form whose copies make the rows
    std::string filterField;
    std::string filterValue; // only copies whose filterField reads so ("" for every copy)
    std::vector<std::pair<std::string, std::string>> columns; // heading, source field
    std::vector<std::string> rowFields;                       // the form's fields of one row
    int rows = 0;
};

// The copies of the list in their order.
std::vector<CFormCopy*> ListCopies(CFormManager* fm, const PrintList& list);

// What a statement page is headed with.
struct StatementHeading {
    std::string title; // "Statement 1: Form 1040 (2002), Line 6c, Dependents"
    std::string names;
    std::string ssn;
};

// Appends the statement's pages to `item` from page `firstPage` on: the heading, the filer,
// the column headings and one row per copy, continued on further pages as needed. Answers
// the last page used.
int AddListStatement(ModulePrintItem& item, int firstPage, const StatementHeading& heading,
                     const PrintList& list, const std::vector<CFormCopy*>& copies, bool stamp);

} // namespace qv
