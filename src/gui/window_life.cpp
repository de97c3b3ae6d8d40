// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/window_life.h"

#include <xcb/xcb.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QWidget>

namespace calc {

// Ends the event loop with status 0 once the X server reports the watched window destroyed.
// Construction registers a native event filter on the xcb platform only, so the application object
// must already exist; destruction unregisters it.
EndWithWindow::EndWithWindow(const QWidget& window) : window_(window) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return;
    QCoreApplication::instance()->installNativeEventFilter(this);
    installed_ = true;
}

EndWithWindow::~EndWithWindow() {
    if (installed_ && QCoreApplication::instance() != nullptr)
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool EndWithWindow::nativeEventFilter(const QByteArray& type, void* message, qintptr*) {
    if (type != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7F) != XCB_DESTROY_NOTIFY) return false;
    const auto* destroyed = static_cast<const xcb_destroy_notify_event_t*>(message);
    // internalWinId() gives 0 rather than creating a native window, so a widget without one
    // matches no event.
    const WId own = window_.internalWinId();
    if (own == 0 || destroyed->window != static_cast<xcb_window_t>(own)) return false;
    QCoreApplication::exit(0);
    return true;
}

}  // namespace calc
