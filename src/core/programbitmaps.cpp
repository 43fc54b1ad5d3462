#include "core/programbitmaps.h"

#include "platform/text.h"

#include <QFile>
#include <QPainter>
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

QImage render(const std::string& name, qreal dpr) {
    initBitmapResources();
    QSvgRenderer svg(resourcePath(name));
    if (!svg.isValid())
        return {};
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

QPixmap programPixmap(const std::string& name, qreal devicePixelRatio) {
    return QPixmap::fromImage(programImage(name, devicePixelRatio));
}

bool hasProgramBitmap(const std::string& name) {
    initBitmapResources();
    return !name.empty() && QFile::exists(resourcePath(name));
}

QImage programButtonStrip(const std::string& name, qreal devicePixelRatio) {
    // Composed in device pixels; the strip says its ratio once it is done.
    QImage face = programImage(name, devicePixelRatio);
    if (face.isNull())
        return {};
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

} // namespace qv
