#include "platform/lockkeys.h"

#include <QGuiApplication>
#include <QLibrary>

#if QT_CONFIG(xcb)
#include <QtGui/qguiapplication_platform.h>
#endif

namespace pf {
namespace {

std::function<bool(LockKey)>& source() {
    static std::function<bool(LockKey)> s;
    return s;
}

#if QT_CONFIG(xcb)
// libX11 is asked through its exports at run time, so that the program neither builds nor
// links against it; Qt's own X11 platform plugin has it loaded whenever the display is X11.
using Atom = unsigned long;
using InternAtomFn = Atom (*)(Display*, const char*, int);
using GetNamedIndicatorFn = int (*)(Display*, Atom, int*, int*, void*, int*);

struct X11Indicators {
    InternAtomFn internAtom = nullptr;
    GetNamedIndicatorFn namedIndicator = nullptr;
    X11Indicators() {
        QLibrary x11(QStringLiteral("X11"), 6);
        internAtom = reinterpret_cast<InternAtomFn>(x11.resolve("XInternAtom"));
        namedIndicator = reinterpret_cast<GetNamedIndicatorFn>(x11.resolve("XkbGetNamedIndicator"));
    }
};

bool x11LockOn(LockKey key) {
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    auto* x11 = app ? app->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* display = x11 ? x11->display() : nullptr;
    if (!display)
        return false;
    static const X11Indicators fns;
    if (!fns.internAtom || !fns.namedIndicator)
        return false;
    const char* name = key == LockKey::Caps  ? "Caps Lock"
                       : key == LockKey::Num ? "Num Lock"
                                             : "Scroll Lock";
    const Atom atom = fns.internAtom(display, name, 1);
    int on = 0;
    return atom && fns.namedIndicator(display, atom, nullptr, &on, nullptr, nullptr) && on;
}
#endif

} // namespace

bool lockKeyOn(LockKey key) {
    if (source())
        return source()(key);
#if QT_CONFIG(xcb)
    return x11LockOn(key);
#else
    return false;
#endif
}

void setLockKeySource(std::function<bool(LockKey)> s) {
    source() = std::move(s);
}

} // namespace pf
