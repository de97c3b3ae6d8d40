// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/x11_selection.h"

#include <X11/Xlib.h>
#include <poll.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace calc {

namespace {

using Clock = std::chrono::steady_clock;

// Closes the private connection on every return path. xcb_connect never gives null, so a failed
// connection has to be disconnected too. Disconnecting also makes the server destroy the requestor
// window, which is why nothing destroys it by hand.
struct Connection {
    xcb_connection_t* c;
    ~Connection() { xcb_disconnect(c); }
};

// Blocks for one round trip. The 0 lets the server create a name it does not know yet; a failed
// request gives XCB_ATOM_NONE.
xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(xcb_intern_atom_reply(c, cookie, nullptr),
                                                                         &std::free);
    return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

// Waits for the SelectionNotify of `requestor` until `until`; false on timeout, stop or a
// broken connection.
bool wait_for_notify(xcb_connection_t* c, xcb_window_t requestor, Clock::time_point until, std::stop_token& stop,
                     xcb_atom_t& property) {
    const int fd = xcb_get_file_descriptor(c);
    while (!stop.stop_requested()) {
        // The queue is drained before sleeping because poll() sees only bytes still in the socket,
        // not events that xcb has already read into memory.
        while (xcb_generic_event_t* event = xcb_poll_for_event(c)) {
            const bool notify = (event->response_type & 0x7F) == XCB_SELECTION_NOTIFY &&
                                reinterpret_cast<xcb_selection_notify_event_t*>(event)->requestor == requestor;
            // XCB_ATOM_NONE here means that the owner refused the format. That is still an answer,
            // so the result is true and the caller decides what to try next.
            if (notify) property = reinterpret_cast<xcb_selection_notify_event_t*>(event)->property;
            std::free(event);
            if (notify) return true;
        }
        if (xcb_connection_has_error(c) != 0) return false;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
        if (left <= 0) return false;
        pollfd p{fd, POLLIN, 0};
        poll(&p, 1, static_cast<int>(std::min<long long>(left, 50)));  // wakes to see a stop request
    }
    return false;
}

}  // namespace

// A null display gives an empty string, which read_clipboard_text passes to xcb as a null name, so
// that xcb falls back to the DISPLAY variable.
std::string x11_display_name(void* xlib_display) {
    const char* name = xlib_display == nullptr ? nullptr : DisplayString(static_cast<Display*>(xlib_display));
    return name == nullptr ? std::string() : std::string(name);
}

// Asks the clipboard's owner to write its text into a property of a hidden window, waits for the
// notification, then reads the property. Both formats share one deadline, so a slow refusal of
// UTF8_STRING leaves less time for STRING. An empty text gives an empty string, not nullopt.
std::optional<std::string> read_clipboard_text(const std::string& display_name, const SelectionLimits& limits,
                                               std::stop_token stop) {
    const Clock::time_point until = Clock::now() + limits.deadline;
    Connection conn{xcb_connect(display_name.empty() ? nullptr : display_name.c_str(), nullptr)};
    xcb_connection_t* c = conn.c;
    if (xcb_connection_has_error(c) != 0) return std::nullopt;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    if (screen == nullptr) return std::nullopt;
    const xcb_window_t requestor = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, requestor, screen->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    const xcb_atom_t clipboard = atom(c, "CLIPBOARD");
    const xcb_atom_t into = atom(c, "CALCULATOR_PASTE");
    const xcb_atom_t incr = atom(c, "INCR");
    // The text is asked for directly, never the list of formats: an owner's list can be huge
    // or name atoms that do not exist.
    for (const xcb_atom_t target : {atom(c, "UTF8_STRING"), static_cast<xcb_atom_t>(XCB_ATOM_STRING)}) {
        xcb_convert_selection(c, requestor, clipboard, target, into, XCB_CURRENT_TIME);
        // Requests are buffered: without the flush this one could stay unsent while the wait runs
        // out.
        xcb_flush(c);
        xcb_atom_t property = XCB_ATOM_NONE;
        if (!wait_for_notify(c, requestor, until, stop, property)) return std::nullopt;
        if (property == XCB_ATOM_NONE) continue;  // not in this format
        // Property lengths are requested in 32-bit words, so the bound is rounded up: 10 bytes ask
        // for 3 words. A 12-byte text would then arrive whole with bytes_after 0, and only the
        // size test below rejects it.
        const std::uint32_t words = static_cast<std::uint32_t>((limits.max_bytes + 3) / 4);
        std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
            xcb_get_property_reply(c, xcb_get_property(c, 1, requestor, into, XCB_GET_PROPERTY_TYPE_ANY, 0, words),
                                   nullptr),
            &std::free);
        // A transfer in pieces (INCR) is only used for large texts, and a text larger than
        // the bound is no calculation: both are abandoned.
        if (!reply || reply->type == incr || reply->format != 8 || reply->bytes_after != 0) return std::nullopt;
        const auto size = static_cast<std::size_t>(xcb_get_property_value_length(reply.get()));
        if (size > limits.max_bytes) return std::nullopt;
        return std::string(static_cast<const char*>(xcb_get_property_value(reply.get())), size);
    }
    return std::nullopt;
}

}  // namespace calc
