// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/clipboard/platform_clipboard.h"

#include <QtGui/qpa/qplatformnativeinterface.h>
#include <QGuiApplication>

#include "desktop/clipboard/wayland_selection.h"
#include "desktop/clipboard/x11_selection.h"

namespace calc {

PlatformClipboard::PlatformClipboard() {
    // (The offscreen platform has an X11 interface too, but its clipboard is its own.)
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 != nullptr && QGuiApplication::platformName() == QLatin1String("xcb")) {
        reader_ = [display = x11_display_name(x11->display())](std::stop_token stop) {
            return read_clipboard_text(display, SelectionLimits{}, stop);
        };
    } else if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        // Qt 6.4 names its connection only here; Qt 6.5 has QNativeInterface::QWaylandApplication.
        wayland_ = WaylandSelection::create(static_cast<wl_display*>(
            QGuiApplication::platformNativeInterface()->nativeResourceForIntegration("wl_display")));
        if (WaylandSelection* selection = wayland_.get()) {
            reader_ = [selection](std::stop_token stop) { return selection->read_text(SelectionLimits{}, stop); };
        }
    }
}

PlatformClipboard::~PlatformClipboard() = default;

}  // namespace calc
