#pragma once

#include <quorva/formmanager.h>

// Holds a form manager's recalculation off for the lifetime of the guard: the bulk writes of
// an import then cost one calculation, made when the guard goes (on every way out).
class DeferredRecalculation final {
public:
    explicit DeferredRecalculation(CFormManager& fm) : m_fm(fm) { m_fm.DeferRecalculation(1); }
    ~DeferredRecalculation() { m_fm.DeferRecalculation(0); }
    DeferredRecalculation(const DeferredRecalculation&) = delete;
    DeferredRecalculation& operator=(const DeferredRecalculation&) = delete;

private:
    CFormManager& m_fm;
};
