// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/screen_fit.h"

#include <QEvent>
#include <QScreen>
#include <QTimer>
#include <QWidget>

namespace calc {

bool fit_into_screen(QWidget& window) {
    const QScreen* screen = window.screen();
    if (screen == nullptr) return false;
    const QRect free = screen->availableGeometry();
    // The frame's widths: none until the window manager has framed the window.
    const QRect frame = window.frameGeometry();
    const QRect inner = window.geometry();
    const QSize edges(frame.width() - inner.width(), frame.height() - inner.height());
    // The minimum is applied last and so wins over the screen: with 380 pixels free, a 30-pixel
    // frame and a minimum of 400, the height is cut to 350, then raised to 400.
    const QSize size = window.size().boundedTo(free.size() - edges).expandedTo(window.minimumSize());
    bool changed = false;
    if (size != window.size()) {
        window.resize(size);
        changed = true;
    }
    const QRect placed(frame.topLeft(), size + edges);
    if (free.contains(placed)) return changed;
    QPoint corner = placed.topLeft();
    // A frame too wide is also aligned right, so its left side runs off. QRect's right() is left +
    // width - 1, hence the + 1: 400 wide on 0 to 1023 gives x = 624.
    if (placed.width() > free.width() || placed.right() > free.right()) {
        corner.setX(free.right() + 1 - placed.width());
    } else if (placed.left() < free.left()) {
        corner.setX(free.left());
    }
    if (placed.height() > free.height() || placed.top() < free.top()) {
        corner.setY(free.top());
    } else if (placed.bottom() > free.bottom()) {
        corner.setY(free.bottom() + 1 - placed.height());
    }
    window.move(corner);  // a window's position is its frame's
    return true;
}

void ScreenFit::handle(QWidget& window, const QEvent& e) {
    QWidget* w = &window;
    // Deferred so as not to resize within a resize event; with w as context, the call is dropped
    // if the window is destroyed first.
    if (e.type() == QEvent::Resize &&
        (window.width() < window.minimumWidth() || window.height() < window.minimumHeight()))
        QTimer::singleShot(0, w, [w] { w->resize(w->size().expandedTo(w->minimumSize())); });
    if (e.type() == QEvent::Show && !fitted_) {
        fitted_ = true;
        fit_into_screen(window);
    } else if ((e.type() == QEvent::Move || e.type() == QEvent::Resize) && !frame_fitted_ &&
               window.frameGeometry() != window.geometry()) {
        // Set before the fit is queued, so the events that fit causes, and the user's later moves,
        // queue no other.
        frame_fitted_ = true;
        QTimer::singleShot(0, w, [w] { fit_into_screen(*w); });
    }
}

}  // namespace calc
