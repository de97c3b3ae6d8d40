// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/clipboard/clipboard_copy.h"

#include <QtGui/qpa/qplatformnativeinterface.h>
#include <xcb/xcb.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QScreen>
#include <cstdint>
#include <cstdlib>
#include <optional>

namespace calc {

namespace {

xcb_connection_t* qt_connection() {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 == nullptr ? nullptr : x11->connection();
}

xcb_atom_t clipboard_atom(xcb_connection_t* connection) {
    static constexpr char kName[] = "CLIPBOARD";
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 1, sizeof kName - 1, kName), nullptr);
    if (reply == nullptr) return XCB_NONE;
    const xcb_atom_t atom = reply->atom;
    std::free(reply);
    return atom;
}

// Whether this process owns the CLIPBOARD selection on the X server; nothing off X11.
std::optional<bool> x11_owns_clipboard() {
    xcb_connection_t* connection = qt_connection();
    if (connection == nullptr) return std::nullopt;
    const xcb_atom_t clipboard = clipboard_atom(connection);
    if (clipboard == XCB_NONE) return std::nullopt;
    xcb_get_selection_owner_reply_t* reply =
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, clipboard), nullptr);
    if (reply == nullptr) return std::nullopt;
    const xcb_window_t owner = reply->owner;
    std::free(reply);
    // Every window this connection makes has an identifier in its own range.
    const xcb_setup_t* setup = xcb_get_setup(connection);
    return owner != XCB_NONE && (owner & ~setup->resource_id_mask) == setup->resource_id_base;
}

// Sets Qt's X11 clock to the server's current time, backwards too.
void x11_clock_to_server_time() {
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    QScreen* screen = QGuiApplication::primaryScreen();
    if (qt_connection() == nullptr || native == nullptr || screen == nullptr) return;
    using SetTime = void (*)(QScreen*, xcb_timestamp_t);
    // Qt hands the function out under a generic type; it is QXcbNativeInterface::setAppTime.
    // (Through void (*)(), the one function type a cast may pass through unwarned.)
    const auto set_time =
        reinterpret_cast<SetTime>(reinterpret_cast<void (*)()>(native->nativeResourceFunctionForScreen("setapptime")));
    if (set_time == nullptr) return;
    // The server's time, from a property change that Qt makes and waits for.
    const auto server =
        static_cast<std::uint32_t>(reinterpret_cast<quintptr>(native->nativeResourceForScreen("gettimestamp", screen)));
    auto now =
        static_cast<std::uint32_t>(reinterpret_cast<quintptr>(native->nativeResourceForScreen("apptime", screen)));
    if (server == XCB_CURRENT_TIME || server == now) return;
    // Qt takes only a later time, later in X's sense: less than half the 32-bit circle ahead.
    // A clock ahead of the server goes forward round the circle to it, a quarter at a time.
    constexpr std::uint32_t kQuarter = 1U << 30;
    while (static_cast<std::uint32_t>(server - now) > kQuarter) {
        now += kQuarter;
        if (now == XCB_CURRENT_TIME) now += 1;  // zero would mean "no time" to Qt
        set_time(screen, now);
    }
    set_time(screen, server);
}

}  // namespace

bool copy_text(const QString& text) {
    QGuiApplication::clipboard()->setText(text);
    if (x11_owns_clipboard().value_or(true)) return true;
    x11_clock_to_server_time();
    QGuiApplication::clipboard()->setText(text);
    return x11_owns_clipboard().value_or(true);
}

}  // namespace calc
