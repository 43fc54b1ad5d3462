/*
 * Draws the interview view's pictures by name with QPainter: step and side buttons in two sizes,
 * coloured alert discs, numbered step badges, a background tile, and a labelled fallback tile for
 * any other name. make serves bitmap names and makeImage serves left-hand images, where the first
 * seven faces become numbered badges. writeInterviewPictures renders every name from shippedNames
 * into a folder, tagged with kDrawing. At run time, interviewImage and interviewBitmap first try
 * that shipped picture through shippedOr and draw only when it is absent. Each result is cached
 * per name for the rest of the run, and interviewBitmap takes the program's own bitmap ahead of
 * both.
 */
#include "views/interviewbitmaps.h"

#include "core/programbitmaps.h"

#include <QPainter>

#include <algorithm>
#include <map>
#include <vector>

namespace qv {
namespace {

// A named button: `name` is matched against the requested base name, `caption` is the drawn text
// and `colour` is the base of the fill, the darker outline and a badge's disc.
struct Face {
    const char* name;
    const char* caption;
    QColor colour;
};

// The step buttons read as a numbered path through the return.
constexpr int kStepWidth = 112, kStepHeight = 40;
// Order matters: makeImage numbers the first seven entries 1 to 7 by position. "&&" draws one
// ampersand because button() draws with Qt::TextShowMnemonic.
const Face kFaces[] = {
    {"IDB_INTRO", "1 Basic Info", QColor(46, 110, 160)},
    {"IDB_LIFEEVENTS", "2 Life Events", QColor(46, 110, 160)},
    {"IDB_QNA", "3 Federal Q&&A", QColor(46, 110, 160)},
    {"IDB_STATE", "4 State Q&&A", QColor(46, 110, 160)},
    {"IDB_REVIEW", "5 Review", QColor(46, 110, 160)},
    {"IDB_FILING", "6 Filing", QColor(46, 110, 160)},
    {"IDB_NEXTYEAR", "7 Finish", QColor(46, 110, 160)},
    {"IDB_CONTINUE", "Continue", QColor(0, 130, 60)},
    {"IDB_ADVISOR", "Advisor", QColor(120, 90, 30)},
    {"IDB_TGXHELP", "Tax Guide", QColor(120, 90, 30)},
    {"IDB_DELETE", "Delete", QColor(160, 40, 40)},
    {"IDB_OPENSUPFORM", "Sup. Form", QColor(90, 90, 110)},
    {"IDB_DETAILS", "Details", QColor(90, 90, 110)},
    {"IDB_EFILE_S", "E-File", QColor(0, 100, 140)},
};

QPixmap button(const Face& face, bool small) {
    // The small variant is three quarters of each side, so 112 by 40 becomes 84 by 30, with
    // 10-pixel text instead of 13.
    const int w = small ? kStepWidth * 3 / 4 : kStepWidth;
    const int h = small ? kStepHeight * 3 / 4 : kStepHeight;
    QPixmap pm(w, h);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing, true);
    QLinearGradient shade(0, 0, 0, h);
    shade.setColorAt(0, face.colour.lighter(140));
    shade.setColorAt(1, face.colour);
    p.setPen(QPen(face.colour.darker(170), 1));
    p.setBrush(shade);
    // The half-pixel offset and one-pixel shrink keep the antialiased one-pixel outline inside the
    // pixmap.
    p.drawRoundedRect(QRectF(0.5, 0.5, w - 1, h - 1), 6, 6);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(small ? 10 : 13);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRect(2, 0, w - 4, h), Qt::AlignCenter | Qt::TextShowMnemonic,
               QString::fromLatin1(face.caption));
    return pm;
}

// Alert marks: a coloured disc with an exclamation mark.
QPixmap alert(const QColor& colour, const QString& mark) {
    QPixmap pm(48, 48);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(colour.darker(160), 2));
    p.setBrush(colour);
    p.drawEllipse(QRectF(3, 3, 42, 42));
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(26);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, 48, 48), Qt::AlignCenter, mark);
    return pm;
}

// A 16 by 16 plain fill with three slightly darker points.
QPixmap tile() {
    QPixmap pm(16, 16);
    pm.fill(QColor(239, 231, 214));
    QPainter p(&pm);
    p.setPen(QColor(232, 222, 202));
    p.drawPoint(3, 4);
    p.drawPoint(11, 12);
    p.drawPoint(12, 3);
    return pm;
}

// A step's mark beside its pages: a disc with the step's number.
QPixmap stepBadge(const Face& face, int number) {
    // Reusing alert() keeps badges the same 48 by 48 disc as the alert marks, only with the step's
    // number as the mark.
    return alert(face.colour, QString::number(number));
}

// The fallback picture: the name without any "IDB_" prefix, cut to 24 characters and wrapped
// anywhere in 9-pixel text inside a rounded frame.
QPixmap labelled(const std::string& name) {
    QPixmap pm(48, 48);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(QColor(150, 140, 120), 1));
    p.setBrush(QColor(250, 246, 236));
    p.drawRoundedRect(QRectF(1.5, 1.5, 45, 45), 6, 6);
    QString text = QString::fromStdString(name);
    if (text.startsWith(QLatin1String("IDB_")))
        text = text.mid(4);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(9);
    p.setFont(font);
    p.setPen(QColor(90, 80, 60));
    p.drawText(QRect(3, 3, 42, 42), Qt::AlignCenter | Qt::TextWrapAnywhere, text.left(24));
    return pm;
}

QPixmap make(const std::string& name) {
    // A trailing "_M" picks the small size and is stripped before lookup, so "IDB_QNA_M" draws the
    // "IDB_QNA" face small. A name of exactly "_M" is not treated as small.
    const bool small = name.size() > 2 && name.compare(name.size() - 2, 2, "_M") == 0;
    const std::string base = small ? name.substr(0, name.size() - 2) : name;
    for (const Face& face : kFaces) {
        if (base == face.name)
            return button(face, small);
    }
    if (base == "IDB_REDALERT")
        return alert(QColor(200, 30, 30), QStringLiteral("!"));
    if (base == "IDB_YELLOWALERT")
        return alert(QColor(220, 170, 0), QStringLiteral("!"));
    if (base == "IDB_GREENALERT")
        return alert(QColor(40, 150, 60), QString(QChar(0x2713)));
    if (base == "IDB_GTILE3")
        return tile();
    if (base == "IDB_LOGO")
        return alert(QColor(0, 90, 70), QStringLiteral("Q"));
    // Unknown names, with any "_M" already removed, get the labelled tile.
    return labelled(base);
}

QPixmap makeImage(const std::string& name) {
    // Only the seven step faces become badges. Every other name, including a step name with "_M",
    // is drawn as make() draws it.
    for (int i = 0; i < 7; ++i) {
        if (name == kFaces[i].name)
            return stepBadge(kFaces[i], i + 1);
    }
    return make(name);
}

// The version of the drawings above: change it with any of them, so that a program never
// takes pictures the build drew for another.
const QByteArray kDrawing = "interview pictures 1";

// Every picture the build draws ahead: the buttons in both sizes, the marks, the badges and
// the tile. Other names (a page's own images) are drawn when asked for.
std::vector<std::string> shippedNames() {
    // Two names per face plus five marks: with the fourteen faces here, 33 names.
    std::vector<std::string> names;
    for (const Face& face : kFaces) {
        names.push_back(face.name);
        names.push_back(std::string(face.name) + "_M");
    }
    for (const char* name :
         {"IDB_REDALERT", "IDB_YELLOWALERT", "IDB_GREENALERT", "IDB_GTILE3", "IDB_LOGO"})
        names.push_back(name);
    return names;
}

bool isShipped(const std::string& name) {
    // Built once on first use and searched linearly on each call.
    static const std::vector<std::string> names = shippedNames();
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Drawing text loads fonts a start would not need otherwise: a shipped picture is read
// instead whenever there is one.
QPixmap shippedOr(const std::string& kind, const std::string& name,
                  QPixmap (*draw)(const std::string&)) {
    if (isShipped(name)) {
        // The key is the kind prefix followed by the name, at scale 1.0. A null image means
        // nothing was shipped for it, so the code falls through to drawing.
        const QImage shipped = shippedPicture(kind + name, kDrawing, 1.0);
        if (!shipped.isNull())
            return QPixmap::fromImage(shipped);
    }
    return draw(name);
}

} // namespace

// For every shipped name, writes the image form under "IV-IMAGE-" and, unless the program has its
// own bitmap of that name, the bitmap form under "IV-BITMAP-". The first failed write stops the
// loop with -1.
int writeInterviewPictures(const std::string& folder) {
    int written = 0;
    for (const std::string& name : shippedNames()) {
        if (!shipPicture(folder, "IV-IMAGE-" + name, kDrawing, makeImage(name).toImage()))
            return -1;
        if (!hasProgramBitmap(name) &&
            !shipPicture(folder, "IV-BITMAP-" + name, kDrawing, make(name).toImage()))
            return -1;
        written += 2;
    }
    return written;
}

QPixmap interviewImage(const std::string& name) {
    // Allocated once and never freed, as the bitmap cache below is. A name's first request reads
    // or draws the picture, and later requests return the stored pixmap.
    static auto* cache = new std::map<std::string, QPixmap>;
    auto it = cache->find(name);
    if (it == cache->end())
        it = cache->emplace(name, shippedOr("IV-IMAGE-", name, makeImage)).first;
    return it->second;
}

QPixmap interviewBitmap(const std::string& name) {
    // Kept for the whole run: pixmaps must not outlive the application object's teardown.
    static auto* cache = new std::map<std::string, QPixmap>;
    auto it = cache->find(name);
    if (it == cache->end())
        it = cache
                 ->emplace(name, hasProgramBitmap(name) ? programPixmap(name)
                                                        : shippedOr("IV-BITMAP-", name, make))
                 .first;
    return it->second;
}

} // namespace qv
