// Any bytes given as a page image must be refused or played to the end through the printing
// rewrites (form faces to Arial, Arial text raised by its leading, the OCR and symbol faces
// through their bitmaps) onto a real page, leaving the device's state as it found it.
#include "formcast/pageimageplayer.h"
#include "platform/dc.h"

#include <QGuiApplication>
#include <QImage>

#include <cstdint>
#include <cstdlib>

namespace {

void ensureApp() {
    static QGuiApplication* app = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        static int argc = 1;
        static char name[] = "wmfrewrite_fuzz";
        static char* argv[] = {name, nullptr};
        return new QGuiApplication(argc, argv);
    }();
    (void)app;
}

} // namespace

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig\nleak:libQt6Gui\n";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ensureApp();
    QImage image(170, 220, QImage::Format_RGB32);
    image.fill(Qt::white);
    pf::Dc dc(&image);
    dc.setMapMode(pf::MM_ANISOTROPIC);
    dc.setWindowExt(2400, 3200);
    dc.setViewportExt(170, 220);
    const pf::LogFont before = dc.font();
    const unsigned align = dc.textAlign();
    qv::formcast::PageImagePlayer::Play(dc, data, size);
    if (!(dc.font() == before) || dc.textAlign() != align)
        std::abort(); // the playback's own state must not leak into the page
    return 0;
}
