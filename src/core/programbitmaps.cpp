#include "core/programbitmaps.h"

#include "platform/paths.h"
#include "platform/text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QSaveFile>
#include <QStandardPaths>
#include <QSvgRenderer>

#include <map>
#include <mutex>
#include <utility>

// Outside any namespace: the resource's initialiser is a global function.
static void initBitmapResources() {
    static std::once_flag once;
    std::call_once(once, [] { Q_INIT_RESOURCE(bitmaps); });
}

namespace qv {
namespace {

QString resourcePath(const std::string& name) {
    return QStringLiteral(":/bitmaps/") + pf::toQt(pf::upper(name)) + QStringLiteral(".svg");
}

// A rendered picture's file name: the picture, its scale and a hash of its drawing, so that a
// changed drawing in a new build is never answered by an old image.
QString keptName(const std::string& name, const QByteArray& drawing, qreal dpr) {
    return pf::toQt(pf::upper(name)) + QLatin1Char('@') + QString::number(int(dpr * 100)) +
           QLatin1Char('-') + QString::number(qHash(drawing), 16) + QStringLiteral(".argb");
}

// Where a rendered picture is kept between runs.
QString cachedPath(const std::string& name, const QByteArray& drawing, qreal dpr) {
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    if (dir.isEmpty())
        return {};
    return dir + QStringLiteral("/bitmaps/") + keptName(name, drawing, dpr);
}

// The pictures the build drew for the usual scales, shipped in the program directory: the
// very first start draws nothing and writes nothing.
QString shippedPath(const std::string& name, const QByteArray& drawing, qreal dpr) {
    return pf::toQt(pf::progDir()) + QStringLiteral("bitmaps/") + keptName(name, drawing, dpr);
}

// Drawing a picture (its text above all) costs more than the rest of a start-up; the image
// is kept on disk after the first run, as its raw premultiplied pixels (a compressed format
// would round the half-transparent edges differently from a fresh drawing). A cache that
// cannot be written is only slower.
void keep(const QString& path, const QImage& image) {
    if (path.isEmpty() || image.isNull() || !QDir().mkpath(QFileInfo(path).absolutePath()))
        return;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    const qint32 size[2] = {image.width(), image.height()};
    file.write(reinterpret_cast<const char*>(size), sizeof size);
    for (int y = 0; y < image.height(); ++y)
        file.write(reinterpret_cast<const char*>(image.constScanLine(y)),
                   qint64(image.width()) * 4);
    file.commit();
}

// The kept image, or a null one when there is none or it is damaged.
QImage kept(const QString& path, qreal dpr) {
    QFile file(path);
    qint32 size[2] = {0, 0};
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly) ||
        file.read(reinterpret_cast<char*>(size), sizeof size) != qint64(sizeof size) ||
        size[0] <= 0 || size[1] <= 0 || size[0] > 4096 || size[1] > 4096 ||
        file.size() != qint64(sizeof size) + qint64(size[0]) * size[1] * 4)
        return {};
    QImage image(size[0], size[1], QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < size[1]; ++y) {
        if (file.read(reinterpret_cast<char*>(image.scanLine(y)), qint64(size[0]) * 4) !=
            qint64(size[0]) * 4)
            return {};
    }
    image.setDevicePixelRatio(dpr);
    return image;
}

QImage drawn(QSvgRenderer& svg, qreal dpr) {
    // The picture's own size (its viewBox) is its size at one device pixel per pixel.
    const QSize logical = svg.defaultSize();
    QImage image(logical * dpr, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        svg.render(&p);
    }
    image.setDevicePixelRatio(dpr);
    return image;
}

QImage render(const std::string& name, qreal dpr) {
    initBitmapResources();
    QFile resource(resourcePath(name));
    if (!resource.open(QIODevice::ReadOnly))
        return {};
    const QByteArray drawing = resource.readAll();
    QImage image = kept(shippedPath(name, drawing, dpr), dpr);
    if (!image.isNull())
        return image;
    const QString path = cachedPath(name, drawing, dpr);
    image = kept(path, dpr);
    if (!image.isNull())
        return image;
    QSvgRenderer svg(drawing);
    if (!svg.isValid())
        return {};
    image = drawn(svg, dpr);
    keep(path, image);
    return image;
}

// A lighter or greyed copy of a picture for the hover and disabled states.
QImage tinted(const QImage& source, bool grey, int lighten) {
    QImage out = source.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const QRgb c = line[x];
            int r = qRed(c), g = qGreen(c), b = qBlue(c);
            if (grey)
                r = g = b = qGray(c);
            r += (255 - r) * lighten / 100;
            g += (255 - g) * lighten / 100;
            b += (255 - b) * lighten / 100;
            line[x] = qRgba(r, g, b, qAlpha(c));
        }
    }
    out.setDevicePixelRatio(source.devicePixelRatio());
    return out;
}

// A button's strip is kept beside its picture under the picture's name and drawing, with the
// version of the composition below: change it with the composition.
std::string stripName(const std::string& name) {
    return name + "-STRIP";
}

QByteArray stripDrawing(const QByteArray& drawing) {
    return drawing + "\nbutton strip 1";
}

QImage composedStrip(QImage face, qreal devicePixelRatio) {
    // Composed in device pixels; the strip says its ratio once it is done.
    face.setDevicePixelRatio(1.0);
    const int w = face.width(), h = face.height();
    QImage strip(w, h * kButtonStripImages, QImage::Format_ARGB32_Premultiplied);
    strip.fill(Qt::transparent);
    QPainter p(&strip);
    const int shift = int(devicePixelRatio + 0.5);
    // Normal; pressed sits one pixel down and right; hover is lit; disabled is grey.
    p.drawImage(QPoint(0, 0), face);
    p.drawImage(QPoint(shift, h + shift), face);
    p.drawImage(QPoint(0, 2 * h), tinted(face, false, 30));
    p.drawImage(QPoint(0, 3 * h), tinted(face, true, 45));
    p.end();
    strip.setDevicePixelRatio(devicePixelRatio);
    return strip;
}

using Key = std::pair<std::string, int>;

} // namespace

QImage programImage(const std::string& name, qreal devicePixelRatio) {
    static std::map<Key, QImage> cache;
    const Key key{pf::upper(name), int(devicePixelRatio * 100)};
    auto it = cache.find(key);
    if (it == cache.end())
        it = cache.emplace(key, render(name, devicePixelRatio)).first;
    return it->second;
}

int writeProgramBitmaps(const std::string& folder, qreal devicePixelRatio) {
    initBitmapResources();
    const QString dir = pf::toQt(folder);
    if (!QDir().mkpath(dir))
        return -1;
    int written = 0;
    const QStringList names =
        QDir(QStringLiteral(":/bitmaps")).entryList({QStringLiteral("*.svg")});
    for (const QString& file : names) {
        QFile resource(QStringLiteral(":/bitmaps/") + file);
        if (!resource.open(QIODevice::ReadOnly))
            return -1;
        const QByteArray drawing = resource.readAll();
        QSvgRenderer svg(drawing);
        if (!svg.isValid())
            continue;
        const std::string name = pf::fromQt(file.chopped(4));
        const QString path = dir + QLatin1Char('/') + keptName(name, drawing, devicePixelRatio);
        const QImage image = drawn(svg, devicePixelRatio);
        keep(path, image);
        const QString strip = dir + QLatin1Char('/') +
                              keptName(stripName(name), stripDrawing(drawing), devicePixelRatio);
        keep(strip, composedStrip(image, devicePixelRatio));
        if (kept(path, devicePixelRatio).isNull() || kept(strip, devicePixelRatio).isNull())
            return -1;
        ++written;
    }
    return written;
}

QImage shippedPicture(const std::string& name, const QByteArray& drawing, qreal devicePixelRatio) {
    return kept(shippedPath(name, drawing, devicePixelRatio), devicePixelRatio);
}

bool shipPicture(const std::string& folder, const std::string& name, const QByteArray& drawing,
                 const QImage& image) {
    const qreal dpr = image.devicePixelRatio();
    const QString path = pf::toQt(folder) + QLatin1Char('/') + keptName(name, drawing, dpr);
    keep(path, image.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    return !kept(path, dpr).isNull();
}

QPixmap programPixmap(const std::string& name, qreal devicePixelRatio) {
    return QPixmap::fromImage(programImage(name, devicePixelRatio));
}

bool hasProgramBitmap(const std::string& name) {
    initBitmapResources();
    return !name.empty() && QFile::exists(resourcePath(name));
}

QImage programButtonStrip(const std::string& name, qreal devicePixelRatio) {
    initBitmapResources();
    QFile resource(resourcePath(name));
    if (!resource.open(QIODevice::ReadOnly))
        return {};
    const QByteArray drawing = stripDrawing(resource.readAll());
    const QImage shipped =
        kept(shippedPath(stripName(name), drawing, devicePixelRatio), devicePixelRatio);
    if (!shipped.isNull())
        return shipped;
    const QImage face = programImage(name, devicePixelRatio);
    return face.isNull() ? QImage() : composedStrip(face, devicePixelRatio);
}

} // namespace qv
