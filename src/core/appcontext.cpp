/*
 * Keeps one process-wide pointer to the most recently constructed AppContext, cleared only by that
 * same object's destructor, and routes frame commands through it when present.
 */
#include "core/appcontext.h"

#include "core/commandtable.h"

namespace qv {
namespace {

AppContext* g_context = nullptr;

} // namespace

AppContext::AppContext() {
    g_context = this;
}

AppContext::~AppContext() {
    if (g_context == this)
        g_context = nullptr;
}

AppContext* AppContext::instance() {
    return g_context;
}

bool executeFrameCommand(int id) {
    AppContext* context = AppContext::instance();
    CommandTable* commands = context ? context->frameCommands() : nullptr;
    return commands && commands->execute(id);
}

} // namespace qv
