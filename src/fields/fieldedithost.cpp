/*
 * Supplies the fallback behaviour of CFieldEditHost. Module and form names are read through the
 * field's copy and its form manager, and the modified mark and the field-status message go through
 * the application context. The supporting-form, pane, view and explanation queries all answer
 * false, so an editor with no real host offers none of them. Default() hands out one
 * function-local instance that is built on first use.
 */
#include "fields/fieldedithost.h"

#include "core/appcontext.h"
#include "core/commandids.h"
#include "core/commandtable.h"
#include "document/taxdoc.h"
#include "platform/messages.h"

#include <quorva/field.h>
#include <quorva/formcopy.h>
#include <quorva/formmanager.h>

CFieldEditHost::~CFieldEditHost() = default;

std::string CFieldEditHost::ModuleName(CField& field) {
    CFormCopy* copy = field.GetCopy();
    CFormManager* fm = copy ? copy->GetFormManager() : nullptr;
    if (!fm)
        return {};
    // A null copy or form manager gives the empty string. The zeroed buffer with its last byte
    // forced to NUL keeps the result terminated even when the name fills it whole.
    char name[QV_NAME_SIZE] = {};
    fm->GetModuleName(name, sizeof name);
    name[sizeof name - 1] = '\0';
    return name;
}

std::string CFieldEditHost::FormName(CField& field) {
    CFormCopy* copy = field.GetCopy();
    CFormManager* fm = copy ? copy->GetFormManager() : nullptr;
    if (!fm)
        return {};
    char name[QV_NAME_SIZE] = {};
    // The name looked up is that of the copy's own form index.
    fm->GetFormName(name, sizeof name, copy->GetFormIndex());
    name[sizeof name - 1] = '\0';
    return name;
}

void CFieldEditHost::MarkReturnModified() {
    // Does nothing when there is no application context or no open document.
    qv::AppContext* app = qv::AppContext::instance();
    if (app && app->document())
        app->document()->SetReturnModified(true);
}

bool CFieldEditHost::HasSupportingForm(CField&) {
    return false;
}

bool CFieldEditHost::OpenSupportingForm(CField&) {
    return false;
}

bool CFieldEditHost::InFormPane() {
    return false;
}

bool CFieldEditHost::InInterviewView() {
    return false;
}

void CFieldEditHost::FieldStatusChanged(CField& field) {
    qv::AppContext* app = qv::AppContext::instance();
    // The field's address travels as lparam. Without a frame target the change goes unreported.
    if (pf::MsgTarget* frame = app ? app->frameTarget() : nullptr)
        pf::sendMessage(frame, pf::UM_FIELD_STATUS, 0, reinterpret_cast<pf::LPARAM>(&field));
}

// A window that shows no explanations offers none.
bool CFieldEditHost::CanExplain(CField&) {
    return false;
}

void CFieldEditHost::Explain(CField&) {}

void CFieldEditHost::ShowProgramHelp() {
    qv::executeFrameCommand(qv::cmd::ProgramHelp);
}

CFieldEditHost& CFieldEditHost::Default() {
    // One instance shared by every editor that falls back to it.
    static CFieldEditHost host;
    return host;
}
