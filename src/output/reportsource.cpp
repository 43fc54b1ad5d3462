#include "output/reportsource.h"

#include "output/reportpage.h"
#include "platform/text.h"

#include <quorva/field.h>
#include <quorva/formcopy.h>
#include <quorva/formmanager.h>

#include <utility>

namespace qv {
namespace {

int compareCopies(CFormCopy* a, CFormCopy* b) {
    if (a->GetFormIndex() != b->GetFormIndex())
        return a->GetFormIndex() < b->GetFormIndex() ? -1 : 1;
    if (a->GetCopyNumber() != b->GetCopyNumber())
        return a->GetCopyNumber() < b->GetCopyNumber() ? -1 : 1;
    return 0;
}

} // namespace

std::vector<ReportCopy> ReportSource::copiesOf(const char* formName) const {
    std::vector<ReportCopy> out;
    const int form = m_fm.FindForm(formName);
    if (form == 0)
        return out;
    const int count = m_fm.GetCopyCount(form);
    for (int ordinal = 1; ordinal <= count; ++ordinal) {
        CFormCopy* copy = m_fm.GetFormCopy(form, ordinal);
        if (!copy)
            continue;
        CFormCopy* parent = copy->GetParentCopy();
        out.push_back({copy, parent ? parent->GetParentCopy() : nullptr});
    }
    return out;
}

CField* ReportSource::field(CFormCopy* copy, const char* name) const {
    if (!copy)
        return nullptr;
    const int number = m_fm.FindField(copy->GetFormIndex(), name, 0);
    return number > 0 ? copy->GetField(number) : nullptr;
}

std::string ReportSource::text(CFormCopy* copy, const char* name) const {
    CField* f = field(copy, name);
    if (!f)
        return {};
    char buffer[128] = {};
    f->GetText(buffer, sizeof buffer);
    buffer[sizeof buffer - 1] = '\0';
    return buffer;
}

std::int64_t ReportSource::money(CFormCopy* copy, const char* name) const {
    CField* f = field(copy, name);
    return f ? f->GetMoney() : 0;
}

std::int32_t ReportSource::date(CFormCopy* copy, const char* name) const {
    CField* f = field(copy, name);
    return f ? f->GetDate() : 0;
}

bool ReportSource::isSet(CFormCopy* copy, const char* name) const {
    CField* f = field(copy, name);
    return f && f->IsSet() != 0;
}

std::string ReportSource::formName(CFormCopy* copy) const {
    char buffer[64] = {};
    if (copy)
        m_fm.GetFormName(buffer, sizeof buffer, copy->GetFormIndex());
    buffer[sizeof buffer - 1] = '\0';
    return buffer;
}

std::string ReportSource::copyLink(CFormCopy* copy, const char* nameField) const {
    return ReportPage::Link(text(copy, nameField), formName(copy), copy->GetCopyNumber());
}

std::string ReportSource::businessBanner(const ReportCopy& row) const {
    std::string name = text(row.copy, "BUSNAME");
    if (name.empty())
        name = text(row.business, "BUSNAME");
    if (!row.business)
        return ReportPage::Escape(name);
    return ReportPage::Link(name, formName(row.business), row.business->GetCopyNumber());
}

int ReportSource::compare(const ReportCopy& a, const ReportCopy& b, ReportSort sort,
                          const char* nameField, const char* dateField, bool byBusiness) const {
    if (byBusiness && a.business != b.business) {
        if (!a.business || !b.business)
            return a.business ? -1 : 1;
        if (const int c = compareCopies(a.business, b.business))
            return c;
    }
    switch (sort) {
    case SortByName: {
        const std::string x = pf::upper(text(a.copy, nameField));
        const std::string y = pf::upper(text(b.copy, nameField));
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    case SortByDate: {
        const std::int32_t x = date(a.copy, dateField), y = date(b.copy, dateField);
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    case SortByCopy:
        return compareCopies(a.copy, b.copy);
    }
    return 0;
}

void ReportSource::sort(std::vector<ReportCopy>& copies, ReportSort sort, const char* nameField,
                        const char* dateField, bool byBusiness) const {
    for (std::size_t i = 0; i < copies.size(); ++i) {
        for (std::size_t j = i + 1; j < copies.size(); ++j) {
            if (compare(copies[j], copies[i], sort, nameField, dateField, byBusiness) < 0)
                std::swap(copies[i], copies[j]);
        }
    }
}

} // namespace qv
