// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/clipboard/clipboard_copy.h"

#include <QtGui/qpa/qplatformnativeinterface.h>
#include <xcb/xcb.h>
#include <xcb/xfixes.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QScreen>
#include <cstdint>
#include <cstdlib>
#include <optional>

// Last: its macros would clash with Qt's names.
#include <X11/Xlib.h>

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

// The window that owns the CLIPBOARD selection on the X server, asked on Qt's connection; a
// round trip, after which the server has handled every request Qt sent before.
std::optional<xcb_window_t> x11_clipboard_owner(xcb_connection_t* connection, xcb_atom_t clipboard) {
    xcb_get_selection_owner_reply_t* reply =
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, clipboard), nullptr);
    if (reply == nullptr) return std::nullopt;
    const xcb_window_t owner = reply->owner;
    std::free(reply);
    return owner;
}

// Whether `window` is one that this connection made: every one has an identifier in its range.
bool made_by(xcb_connection_t* connection, xcb_window_t window) {
    const xcb_setup_t* setup = xcb_get_setup(connection);
    return window != XCB_NONE && (window & ~setup->resource_id_mask) == setup->resource_id_base;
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

// The connection of the adapter's own, to the server Qt uses, that hears of the CLIPBOARD's
// owner changes.
struct ClipboardCopy::Watch {
    xcb_connection_t* own = nullptr;
    bool usable = false;
    std::uint8_t first_event = 0;  // XFixes' events' number
    xcb_atom_t clipboard = XCB_NONE;

    ~Watch() {
        if (own != nullptr) xcb_disconnect(own);
    }

    // Opens it; false where the server or the extension is missing.
    bool open() {
        auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        Display* display = x11 == nullptr ? nullptr : x11->display();
        own = xcb_connect(display != nullptr ? DisplayString(display) : nullptr, nullptr);
        if (xcb_connection_has_error(own) != 0) return false;
        const xcb_query_extension_reply_t* fixes = xcb_get_extension_data(own, &xcb_xfixes_id);
        if (fixes == nullptr || fixes->present == 0) return false;
        first_event = fixes->first_event;
        std::free(xcb_xfixes_query_version_reply(own, xcb_xfixes_query_version(own, 1, 0), nullptr));
        clipboard = clipboard_atom(own);
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(own)).data;
        if (clipboard == XCB_NONE || screen == nullptr) return false;
        xcb_xfixes_select_selection_input(own, screen->root, clipboard,
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER);
        std::free(xcb_get_input_focus_reply(own, xcb_get_input_focus(own), nullptr));  // in effect now
        return true;
    }

    // Whether, since the last call, the server made `owner` the clipboard's owner: asked after
    // a round trip, which comes after every event the server sent before it.
    bool made_owner(xcb_window_t owner) {
        std::free(xcb_get_input_focus_reply(own, xcb_get_input_focus(own), nullptr));
        bool made = false;
        while (xcb_generic_event_t* event = xcb_poll_for_event(own)) {
            if ((event->response_type & 0x7F) == first_event + XCB_XFIXES_SELECTION_NOTIFY) {
                const auto* change = reinterpret_cast<const xcb_xfixes_selection_notify_event_t*>(event);
                if (change->subtype == XCB_XFIXES_SELECTION_EVENT_SET_SELECTION_OWNER && change->selection == clipboard)
                    made = change->owner == owner;  // the last change counts
            }
            std::free(event);
        }
        return made;
    }
};

ClipboardCopy::ClipboardCopy() = default;
ClipboardCopy::~ClipboardCopy() = default;

bool ClipboardCopy::copy(const QString& text) {
    xcb_connection_t* connection = qt_connection();
    if (connection != nullptr && watch_ == nullptr) {
        watch_ = std::make_unique<Watch>();
        watch_->usable = watch_->open();
    }
    const xcb_atom_t clipboard = connection != nullptr ? clipboard_atom(connection) : XCB_NONE;
    // Whether the copy just made took: the server made a window of Qt's the owner after it, or,
    // without the adapter's connection, a window of Qt's owns it.
    const auto took = [&] {
        if (connection == nullptr || clipboard == XCB_NONE) return true;  // Qt's own copy is trusted
        const std::optional<xcb_window_t> owner = x11_clipboard_owner(connection, clipboard);
        if (!owner) return true;
        if (!made_by(connection, *owner)) return false;
        return !watch_->usable || watch_->made_owner(*owner);
    };
    if (watch_ != nullptr && watch_->usable) watch_->made_owner(XCB_NONE);  // older changes
    QGuiApplication::clipboard()->setText(text);
    if (took()) return true;
    x11_clock_to_server_time();
    QGuiApplication::clipboard()->setText(text);
    return took();
}

}  // namespace calc
