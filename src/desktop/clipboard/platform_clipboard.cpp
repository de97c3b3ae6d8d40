// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/clipboard/platform_clipboard.h"

#include <QGuiApplication>
#if QT_VERSION < QT_VERSION_CHECK(6, 5, 0) || !QT_CONFIG(wayland)
#include <QtGui/qpa/qplatformnativeinterface.h>
#endif

#include "desktop/clipboard/wayland_selection.h"
#include "desktop/clipboard/x11_selection.h"

namespace calc {

namespace {

// Qt's connection to the Wayland compositor: typed since Qt 6.5, only a resource by its name
// before.
wl_display* wayland_display() {
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0) && QT_CONFIG(wayland)
    auto* wayland = qGuiApp->nativeInterface<QNativeInterface::QWaylandApplication>();
    return wayland != nullptr ? wayland->display() : nullptr;
#else
    return static_cast<wl_display*>(
        QGuiApplication::platformNativeInterface()->nativeResourceForIntegration("wl_display"));
#endif
}

}  // namespace

PlatformClipboard::PlatformClipboard() {
    // (The offscreen platform has an X11 interface too, but its clipboard is its own.)
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 != nullptr && QGuiApplication::platformName() == QLatin1String("xcb")) {
        reader_ = [display = x11_display_name(x11->display())](std::stop_token stop) {
            return read_clipboard_text(display, SelectionLimits{}, stop);
        };
    } else if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        wayland_ = WaylandSelection::create(wayland_display());
        if (WaylandSelection* selection = wayland_.get()) {
            reader_ = [selection](std::stop_token stop) { return selection->read_text(SelectionLimits{}, stop); };
        }
    }
}

PlatformClipboard::~PlatformClipboard() = default;

}  // namespace calc
