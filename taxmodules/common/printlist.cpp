#include "printlist.h"

#include "moduleprintitem.h"
#include "moduletext.h"
#include "printimagefile.h"
#include "printvalue.h"

#include <quorva/field.h>
#include <quorva/formcopy.h>
#include <quorva/formmanager.h>
#include <quorva/printitem.h>

#include <algorithm>

namespace qv {
namespace {

constexpr int kFirstRow = 4;
constexpr int kLastRow = 60;
constexpr int kLeftColumn = 3;
constexpr int kColumns = 76; // columns 3 to 78
constexpr int kGap = 2;

CField* fieldOf(CFormCopy* copy, const std::string& name) {
    CFormManager* fm = copy->GetFormManager();
    const int number = fm ? fm->FindField(copy->GetFormIndex(), name.c_str(), 0) : 0;
    return number > 0 ? copy->GetField(number) : nullptr;
}

std::string cellText(CFormCopy* copy, const std::string& name) {
    GridPlace place; // an entry box of no special format
    return printValueText(fieldOf(copy, name), place);
}

bool isAmount(CFormCopy* copy, const std::string& name) {
    CField* f = fieldOf(copy, name);
    return f && (f->GetType() == FT_MONEY || f->GetType() == FT_INTEGER);
}

// Column widths in grid columns: each as wide as its widest text, all shrunk in proportion
// when they do not fit the page; fitted text keeps a value whole in a narrowed column.
std::vector<int> columnWidths(const PrintList& list,
                              const std::vector<std::vector<std::string>>& rows) {
    std::vector<int> widths;
    for (std::size_t c = 0; c < list.columns.size(); ++c) {
        std::size_t w = list.columns[c].first.size();
        for (const auto& row : rows)
            w = std::max(w, row[c].size());
        widths.push_back(int(w));
    }
    int total = kGap * int(widths.size() - 1);
    for (int w : widths)
        total += w;
    if (total > kColumns) {
        const int room = kColumns - kGap * int(widths.size() - 1);
        const int sum = total - kGap * int(widths.size() - 1);
        for (int& w : widths)
            w = std::max(4, w * room / sum);
    }
    return widths;
}

// One cell: grid text when it fits, else fitted into the cell.
void addCell(ModulePrintItem& item, int page, int row, int column, int width, bool right,
             const std::string& text) {
    if (text.empty())
        return;
    const unsigned flags = right ? PEF_RIGHT : 0;
    if (int(text.size()) <= width)
        item.addElement(PET_GRID12, flags, page, row, column, width, text);
    else
        item.addElement(PET_FIT12, flags, page, 50 * row - 10, 30 * column - 13, 30 * width, text);
}

} // namespace

std::vector<CFormCopy*> ListCopies(CFormManager* fm, const PrintList& list) {
    std::vector<CFormCopy*> out;
    const int form = fm ? fm->FindForm(list.source.c_str()) : 0;
    for (int ordinal = 1; form > 0 && ordinal <= fm->GetCopyCount(form); ++ordinal) {
        CFormCopy* copy = fm->GetFormCopy(form, ordinal);
        if (!copy)
            continue;
        if (!list.filterField.empty()) {
            char buf[256] = {};
            if (CField* f = fieldOf(copy, list.filterField))
                f->GetText(buf, sizeof buf);
            if (list.filterValue != buf)
                continue;
        }
        out.push_back(copy);
    }
    return out;
}

int AddListStatement(ModulePrintItem& item, int firstPage, const StatementHeading& heading,
                     const PrintList& list, const std::vector<CFormCopy*>& copies, bool stamp) {
    std::vector<std::vector<std::string>> rows;
    for (CFormCopy* copy : copies) {
        std::vector<std::string> row;
        for (const auto& column : list.columns)
            row.push_back(cellText(copy, column.second));
        rows.push_back(std::move(row));
    }
    const std::vector<int> widths = columnWidths(list, rows);
    std::vector<bool> right;
    for (const auto& column : list.columns)
        right.push_back(!copies.empty() && isAmount(copies.front(), column.second));
    int page = firstPage;
    int row = 0;
    const auto startPage = [&] {
        if (stamp)
            item.addElement(PET_TIMESTAMP, 0, page, 0, 0, 0, "");
        item.addElement(PET_FIT12, 0, page, 50 * kFirstRow - 10, 30 * kLeftColumn - 13,
                        30 * kColumns, heading.title);
        item.addElement(PET_FIT12, 0, page, 50 * (kFirstRow + 1) - 10, 30 * kLeftColumn - 13,
                        30 * 54, heading.names);
        item.addElement(PET_FIT12, PEF_RIGHT, page, 50 * (kFirstRow + 1) - 10, 30 * 58 - 13,
                        30 * 20, heading.ssn);
        row = kFirstRow + 3;
        int column = kLeftColumn;
        for (std::size_t c = 0; c < list.columns.size(); ++c) {
            addCell(item, page, row, column, widths[c], right[c], list.columns[c].first);
            column += widths[c] + kGap;
        }
        row += 2;
    };
    startPage();
    for (const auto& cells : rows) {
        if (row > kLastRow) {
            ++page;
            startPage();
        }
        int column = kLeftColumn;
        for (std::size_t c = 0; c < cells.size(); ++c) {
            addCell(item, page, row, column, widths[c], right[c], cells[c]);
            column += widths[c] + kGap;
        }
        ++row;
    }
    return page;
}

} // namespace qv
