// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/clipboard/x11_selection.h"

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

struct Connection {
    xcb_connection_t* c;
    ~Connection() { xcb_disconnect(c); }
};

xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(xcb_intern_atom_reply(c, cookie, nullptr),
                                                                         &std::free);
    return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

// Waits until `until` for the first event that `take` accepts (it may keep what it needs);
// false on timeout, stop or a broken connection.
template <typename Take>
bool wait_for(xcb_connection_t* c, Clock::time_point until, std::stop_token& stop, Take take) {
    const int fd = xcb_get_file_descriptor(c);
    while (!stop.stop_requested()) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(c)) {
            const bool taken = take(event);
            std::free(event);
            if (taken) return true;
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

std::string x11_display_name(void* xlib_display) {
    const char* name = xlib_display == nullptr ? nullptr : DisplayString(static_cast<Display*>(xlib_display));
    return name == nullptr ? std::string() : std::string(name);
}

std::optional<std::string> read_clipboard_text(const std::string& display_name, const SelectionLimits& limits,
                                               std::stop_token stop) {
    const Clock::time_point until = Clock::now() + limits.deadline;
    Connection conn{xcb_connect(display_name.empty() ? nullptr : display_name.c_str(), nullptr)};
    xcb_connection_t* c = conn.c;
    if (xcb_connection_has_error(c) != 0) return std::nullopt;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    if (screen == nullptr) return std::nullopt;
    const xcb_window_t requestor = xcb_generate_id(c);
    const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(c, XCB_COPY_FROM_PARENT, requestor, screen->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
    const xcb_atom_t clipboard = atom(c, "CLIPBOARD");
    const xcb_atom_t into = atom(c, "CALCULATOR_PASTE");
    const xcb_atom_t incr = atom(c, "INCR");
    // The request carries a time of the server's, taken from a change to the requestor's
    // property, and only an answer with that time is taken: a late answer to an earlier,
    // abandoned request may come to a window of the same id on the next connection.
    xcb_change_property(c, XCB_PROP_MODE_APPEND, requestor, into, XCB_ATOM_STRING, 8, 0, nullptr);
    xcb_flush(c);
    xcb_timestamp_t time = XCB_CURRENT_TIME;
    const bool timed = wait_for(c, until, stop, [&](const xcb_generic_event_t* event) {
        if ((event->response_type & 0x7F) != XCB_PROPERTY_NOTIFY) return false;
        const auto* changed = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        if (changed->window != requestor) return false;
        time = changed->time;
        return true;
    });
    if (!timed) return std::nullopt;
    // The text is asked for directly, never the list of formats: an owner's list can be huge
    // or name atoms that do not exist.
    for (const xcb_atom_t target : {atom(c, "UTF8_STRING"), static_cast<xcb_atom_t>(XCB_ATOM_STRING)}) {
        xcb_convert_selection(c, requestor, clipboard, target, into, time);
        xcb_flush(c);
        xcb_atom_t property = XCB_ATOM_NONE;
        const bool answered = wait_for(c, until, stop, [&](const xcb_generic_event_t* event) {
            if ((event->response_type & 0x7F) != XCB_SELECTION_NOTIFY) return false;
            const auto* notify = reinterpret_cast<const xcb_selection_notify_event_t*>(event);
            if (notify->requestor != requestor || notify->time != time || notify->target != target) return false;
            property = notify->property;
            return true;
        });
        if (!answered) return std::nullopt;
        if (property == XCB_ATOM_NONE) continue;  // not in this format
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
