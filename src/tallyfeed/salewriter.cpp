#include "tallyfeed/salewriter.h"

#include "tallyfeed/saletext.h"

#include <quorva/deferredrecalculation.h>
#include <quorva/field.h>
#include <quorva/formcopy.h>
#include <quorva/formmanager.h>

namespace tf {
namespace {

constexpr unsigned kCopyImported = CF_USERMODIFIED | CF_HASENTRIES;
constexpr unsigned kFieldEntered = FF_ENTERED | FF_HASVALUE;

} // namespace

int SaleWriter::write(const std::vector<Sale>& sales) {
    const int form = m_fm.FindForm(kWorksheetForm);
    if (form == 0)
        return 0;
    const int max = m_fm.GetMaxCopies(form);
    // One calculation for the whole import, when the guard goes, instead of two per copy.
    const DeferredRecalculation batch(m_fm);
    int written = 0;
    bool tried = false;
    for (const Sale& sale : sales) {
        if (m_fm.GetCopyCount(form) >= max)
            break;
        tried = true;
        if (writeSale(form, sale))
            ++written;
    }
    if (tried)
        markScheduleD();
    return written;
}

bool SaleWriter::limitReached() const {
    const int form = m_fm.FindForm(kWorksheetForm);
    return form != 0 && m_fm.GetCopyCount(form) >= m_fm.GetMaxCopies(form);
}

bool SaleWriter::writeSale(int form, const Sale& sale) {
    CFormCopy* copy = m_fm.AddFormCopy(form, 1, 0);
    if (copy) {
        copy->SetCopyFlag(kCopyImported, 1);
        fill(form, *copy, sale);
        copy->Prepare();
    }
    return copy != nullptr;
}

void SaleWriter::fill(int form, CFormCopy& copy, const Sale& sale) {
    const auto field = [&](const char* name) -> CField* {
        const int number = m_fm.FindField(form, name, 0);
        return number ? copy.GetField(number) : nullptr;
    };
    // No Refresh per value: the module recalculates once, after the last copy.
    const auto entered = [](CField* f) { f->SetFlag(kFieldEntered, 1); };
    if (CField* f = field("BASIS")) {
        f->SetMoney(wholeDollars(sale.basis));
        entered(f);
    }
    if (CField* f = field("SOLD")) {
        f->SetDate(dayNumber(sale.soldYear, sale.soldMonth, sale.soldDay));
        entered(f);
    }
    if (CField* f = field("PROPERTY")) {
        f->SetText(sale.description.c_str());
        entered(f);
    }
    if (CField* f = field("SALES")) {
        f->SetMoney(wholeDollars(sale.salesPrice));
        entered(f);
    }
    if (CField* f = field("LONGSHORT")) {
        f->SetText(sale.longShort.c_str());
        entered(f);
    }
    if (CField* f = sale.washSale ? field("WASHSALE") : nullptr) {
        f->SetChecked(1);
        copy.SelectOption(f->GetFieldNumber());
        entered(f);
    }
    if (CField* f = field("WH")) {
        f->SetMoney(sale.withheld);
        entered(f);
    }
    if (CField* f = field("ACQUIRED")) {
        if (sale.acquiredVarious)
            f->SetText("Various");
        else
            f->SetDate(dayNumber(sale.acquiredYear, sale.acquiredMonth, sale.acquiredDay));
        entered(f);
    }
}

void SaleWriter::markScheduleD() {
    const int form = m_fm.FindForm("USSchD");
    CFormCopy* copy = form ? m_fm.FindFormCopy(form, 1) : nullptr;
    if (!copy)
        return;
    const int number = m_fm.FindField(form, "GAINSKEEPERIMPORT", 0);
    if (CField* f = number ? copy->GetField(number) : nullptr) {
        f->SetChecked(1);
        f->SetFlag(kFieldEntered, 1);
        f->Refresh();
    }
    copy->SetCopyFlag(kCopyImported, 1);
    copy->Prepare();
}

} // namespace tf
