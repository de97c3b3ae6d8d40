// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/window_life/window_life.h"

#include <xcb/xcb.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <cstdlib>
#include <cstring>

namespace calc {

namespace {

constexpr std::uint32_t kIconicState = 3;
// How long a window manager may take from reparenting a window to mapping it in its frame.
constexpr int kReparentWaitMs = 200;

// Null when Qt does not run on X11. The connection stays Qt's: callers must not close it.
xcb_connection_t* qt_connection() {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 == nullptr ? nullptr : x11->connection();
}

}  // namespace

// Keeps a reference, so `window` must outlive this object.
EndWithWindow::EndWithWindow(const QWidget& window) : window_(window) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return;
    QCoreApplication::instance()->installNativeEventFilter(this);
    installed_ = true;
}

EndWithWindow::~EndWithWindow() {
    // The application may be gone first, and then there is nothing to remove the filter from.
    if (installed_ && QCoreApplication::instance() != nullptr)
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool EndWithWindow::nativeEventFilter(const QByteArray& type, void* message, qintptr*) {
    if (type != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    switch (event->response_type & 0x7F) {
        case 0: {  // an error: dropped if it is about a window another client destroyed
            const auto* error = static_cast<const xcb_generic_error_t*>(message);
            return destroyed_.count(error->resource_id) != 0;
        }
        case XCB_DESTROY_NOTIFY: {
            const auto* destroyed = static_cast<const xcb_destroy_notify_event_t*>(message);
            if (destroyed->window != destroyed->event) return false;  // a child's, seen by its parent
            const WId own = window_.internalWinId();
            if (own != 0 && destroyed->window == static_cast<xcb_window_t>(own)) {
                QCoreApplication::exit(0);
                return true;
            }
            destroyed_.insert(destroyed->window);
            close_other(destroyed->window);
            return false;
        }
        case XCB_UNMAP_NOTIFY: {
            const auto* unmapped = static_cast<const xcb_unmap_notify_event_t*>(message);
            if (unmapped->window != unmapped->event) return false;
            QWidget* widget = QWidget::find(static_cast<WId>(unmapped->window));
            // Qt hides a widget before it unmaps its window: one still shown was unmapped by
            // another client, made an icon by a window manager, or is being framed by one that
            // has just started or restarted: the server unmaps a shown window it reparents, and
            // a manager may unmap it first. A menu no manager frames.
            if (widget != nullptr && widget->isVisible() && widget != &window_) {
                const std::uint32_t id = unmapped->window;
                if (widget->windowType() == Qt::Popup) {
                    if (!iconic(id)) close_other(id);
                    return false;
                }
                unmapped_.insert(id);
                reparented_.erase(id);
                // After the events read with it; then, where a window manager runs or has
                // reparented it, once the manager has had time to map it in its frame.
                QTimer::singleShot(0, widget, [this, id, widget] {
                    if (unmapped_.count(id) == 0) return;
                    if (reparented_.count(id) == 0 && !manager_running()) {
                        unmapped_.erase(id);
                        if (!iconic(id)) close_other(id);
                        return;
                    }
                    QTimer::singleShot(kReparentWaitMs, widget, [this, id] {
                        if (unmapped_.erase(id) != 0 && !mapped(id) && !iconic(id)) close_other(id);
                    });
                });
            }
            return false;
        }
        case XCB_REPARENT_NOTIFY: {  // a window manager frames it, or gives it back
            const auto* reparented = static_cast<const xcb_reparent_notify_event_t*>(message);
            if (reparented->window == reparented->event) reparented_.insert(reparented->window);
            return false;
        }
        case XCB_MAP_NOTIFY: {
            const auto* shown = static_cast<const xcb_map_notify_event_t*>(message);
            if (shown->window == shown->event && reparented_.count(shown->window) != 0) unmapped_.erase(shown->window);
            return false;
        }
        default: return false;
    }
}

// Leaving out the main window here is also what keeps it open when it is unmapped.
void EndWithWindow::close_other(std::uint32_t id) {
    QWidget* widget = QWidget::find(static_cast<WId>(id));
    if (widget == nullptr || widget == &window_ || !widget->isWindow() || !widget->isVisible()) return;
    // After the event is handled: closing ends a modal loop, which must not end inside Qt's
    // handling of the X event.
    QTimer::singleShot(0, widget, [widget = QPointer<QWidget>(widget)] {
        // Destroying a mapped window unmaps it first, so two closes may be queued for one widget:
        // the second finds it hidden or gone.
        if (widget != nullptr && widget->isVisible()) widget->close();
    });
}

bool EndWithWindow::mapped(std::uint32_t id) {
    xcb_connection_t* connection = qt_connection();
    if (connection == nullptr) return false;
    xcb_get_window_attributes_reply_t* attributes =
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, id), nullptr);
    if (attributes == nullptr) return false;
    const bool is_mapped = attributes->map_state != XCB_MAP_STATE_UNMAPPED;
    std::free(attributes);
    return is_mapped;
}

bool EndWithWindow::manager_running() {
    // A window manager redirects the root window's map requests to itself: a mask the server
    // tells as the union of every client's.
    xcb_connection_t* connection = qt_connection();
    if (connection == nullptr) return false;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (screen == nullptr) return false;
    xcb_get_window_attributes_reply_t* attributes =
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, screen->root), nullptr);
    if (attributes == nullptr) return false;
    const bool redirected = (attributes->all_event_masks & XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT) != 0;
    std::free(attributes);
    return redirected;
}

// Asks the server and waits for the reply. Any failure, such as a window already destroyed, counts
// as not iconic, so the caller goes on to close the widget.
bool EndWithWindow::iconic(std::uint32_t id) {
    xcb_connection_t* connection = qt_connection();
    if (connection == nullptr) return false;
    // 0 is no valid atom, so it means "not asked yet"; after a failed request the next call asks
    // again.
    if (wm_state_ == 0) {
        const char name[] = "WM_STATE";
        xcb_intern_atom_reply_t* atom =
            xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, sizeof name - 1, name), nullptr);
        if (atom == nullptr) return false;
        wm_state_ = atom->atom;
        std::free(atom);
    }
    // Reads one 32-bit unit from offset 0, the state field alone. A missing property or one of
    // another type gives a length of 0, below the 4 bytes needed.
    xcb_get_property_reply_t* state =
        xcb_get_property_reply(connection, xcb_get_property(connection, 0, id, wm_state_, wm_state_, 0, 1), nullptr);
    if (state == nullptr) return false;
    std::uint32_t value = 0;
    const bool has_state = xcb_get_property_value_length(state) >= static_cast<int>(sizeof value);
    if (has_state) std::memcpy(&value, xcb_get_property_value(state), sizeof value);
    std::free(state);
    return has_state && value == kIconicState;
}

}  // namespace calc
