// qvbitmaps: draws the program's pictures for the usual screen scales, and the interview's
// pictures drawn in code, into a folder, where the program finds them instead of drawing
// them at start-up.
//
//   qvbitmaps FOLDER        replaces the folder's drawn pictures (*.argb) with fresh ones
#include "core/programbitmaps.h"
#include "views/interviewbitmaps.h"

#include <QDir>
#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: qvbitmaps FOLDER\n");
        return 2;
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    const QString folder = QString::fromLocal8Bit(argv[1]);
    // Pictures of an older drawing would only take room: their names no longer match.
    QDir dir(folder);
    for (const QString& old : dir.entryList({QStringLiteral("*.argb")}, QDir::Files))
        dir.remove(old);
    for (const qreal scale : {1.0, 2.0}) {
        if (qv::writeProgramBitmaps(argv[1], scale) < 0) {
            std::fprintf(stderr, "qvbitmaps: cannot write the pictures into %s\n", argv[1]);
            return 1;
        }
    }
    if (qv::writeInterviewPictures(argv[1]) < 0) {
        std::fprintf(stderr, "qvbitmaps: cannot write the interview's pictures into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
