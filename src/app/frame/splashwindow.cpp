/*
 * Shows the splash picture as a frameless, topmost tool window centred on the primary screen, and
 * the window deletes itself when it closes. It closes after kLifetimeMs, or as soon as an
 * application-wide event filter sees another modal window being shown.
 */
#include "app/frame/splashwindow.h"

#include "app/frame/splashart.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QTimer>

namespace qv {

SplashWindow::SplashWindow()
    : QWidget(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(splashPixmap().size());
    // Without a primary screen the window stays where Qt places it.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    QTimer::singleShot(kLifetimeMs, this, &QWidget::close);
    // The filter is installed on the application, so it sees the Show event of every widget.
    qApp->installEventFilter(this);
}

bool SplashWindow::eventFilter(QObject* watched, QEvent* event) {
    // The close is queued, not done here, so the window is not closed and deleted while its own
    // event filter is still running.
    if (event->type() == QEvent::Show && watched != this && watched->isWidgetType()) {
        const auto* widget = static_cast<QWidget*>(watched);
        if (widget->isWindow() && widget->isModal())
            QTimer::singleShot(0, this, &QWidget::close);
    }
    // Returning false lets every event reach its target unchanged.
    return false;
}

void SplashWindow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawPixmap(0, 0, splashPixmap());
}

} // namespace qv
