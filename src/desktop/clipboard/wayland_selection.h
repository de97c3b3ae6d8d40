// SPDX-License-Identifier: GPL-3.0-or-later
// Qt limit: Qt 6.4's clipboard reads on the window's thread. No Qt release through 6.10 lifts it:
// QClipboard has only reads that wait.
// Reads the Wayland clipboard (the seat's selection) as text off the window's thread, within a
// deadline and a size bound, so that no clipboard owner (one that never writes, trickles or
// floods) can freeze the window or fill its memory. It has a data device of its own on Qt's
// connection (a compositor offers the selection only to the client with the keyboard focus),
// on an event queue of its own that only the reading thread dispatches. It stands in for
// QClipboard's read, which in Qt 6.4 waits on the window's thread (1 s per silent chunk, with no
// total deadline and no size bound), and can go when Qt reads the clipboard asynchronously.
#pragma once

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "desktop/clipboard/x11_selection.h"  // SelectionLimits

struct wl_display;
struct wl_event_queue;
struct wl_registry;
struct wl_seat;
struct wl_data_device_manager;
struct wl_data_device;
struct wl_data_offer;

namespace calc {

class WaylandSelection {
public:
    // On Qt's Wayland connection: nothing when the compositor has no seat or no data device
    // manager, or does not answer within 1 s. Made on the window's thread, before any read.
    static std::unique_ptr<WaylandSelection> create(wl_display* display);
    ~WaylandSelection();
    WaylandSelection(const WaylandSelection&) = delete;
    WaylandSelection& operator=(const WaylandSelection&) = delete;

    // The selection's text: nothing when there is none, it offers no text, its owner sends
    // nothing usable within the deadline or more than `max_bytes`, or `stop` is requested.
    // On one reading thread at a time.
    std::optional<std::string> read_text(const SelectionLimits& limits, std::stop_token stop);

    // Wayland's listeners, which reach the object through their data pointer.
    void on_global(wl_registry* registry, unsigned name, const char* interface, unsigned version);
    void on_offer(wl_data_offer* offer);
    void on_mime_type(wl_data_offer* offer, const char* mime_type);
    void on_selection(wl_data_offer* offer);
    void on_drag_entered(wl_data_offer* offer);
    void on_drag_ended();

private:
    explicit WaylandSelection(wl_display* display);
    // Dispatches this object's queue until `*done` or the deadline; false on the deadline, a
    // stop, or a broken connection.
    bool sync(std::chrono::steady_clock::time_point deadline, const std::stop_token& stop);
    void forget(wl_data_offer* offer);

    wl_display* display_;
    wl_event_queue* queue_ = nullptr;
    wl_display* wrapper_ = nullptr;  // the display, its requests' replies on queue_
    wl_registry* registry_ = nullptr;
    wl_seat* seat_ = nullptr;
    wl_data_device_manager* manager_ = nullptr;
    wl_data_device* device_ = nullptr;
    std::map<wl_data_offer*, std::vector<std::string>> offers_;  // each offer's formats
    wl_data_offer* selection_ = nullptr;
    wl_data_offer* drag_ = nullptr;
};

}  // namespace calc
