// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/clipboard/wayland_selection.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>
#include <wayland-client.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

namespace calc {

namespace {

using Clock = std::chrono::steady_clock;

// The text formats, in the order taken.
constexpr std::array<const char*, 5> kTextTypes = {"text/plain;charset=utf-8", "UTF8_STRING", "text/plain", "TEXT",
                                                   "STRING"};

// A deadline already past gives 0, so poll returns at once; 900 ms left gives 50, so the caller's
// loop looks at its stop token again soon.
int remaining_ms(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return static_cast<int>(std::clamp<long long>(left, 0, 50));  // short waits, to see a stop soon
}

// The registry, offer and device listeners carry the object as user data. They run inside
// whichever call dispatches queue_, sync() or the destructor, and so on that caller's thread.
WaylandSelection* self(void* data) { return static_cast<WaylandSelection*>(data); }

const wl_registry_listener kRegistry = {
    [](void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t version) {
        self(data)->on_global(registry, name, interface, version);
    },
    [](void*, wl_registry*, uint32_t) {},
};

const wl_data_offer_listener kOffer = {
    [](void* data, wl_data_offer* offer, const char* mime_type) { self(data)->on_mime_type(offer, mime_type); },
    [](void*, wl_data_offer*, uint32_t) {},
    [](void*, wl_data_offer*, uint32_t) {},
};

const wl_data_device_listener kDevice = {
    [](void* data, wl_data_device*, wl_data_offer* offer) { self(data)->on_offer(offer); },
    // A drag's offer is of no use here: let go when the drag leaves or drops.
    [](void* data, wl_data_device*, uint32_t, wl_surface*, wl_fixed_t, wl_fixed_t, wl_data_offer* offer) {
        self(data)->on_drag_entered(offer);
    },
    [](void* data, wl_data_device*) { self(data)->on_drag_ended(); },
    [](void*, wl_data_device*, uint32_t, wl_fixed_t, wl_fixed_t) {},
    [](void* data, wl_data_device*) { self(data)->on_drag_ended(); },
    [](void* data, wl_data_device*, wl_data_offer* offer) { self(data)->on_selection(offer); },
};

// The flag is a local variable of sync(), so the callback must be destroyed before sync() returns.
const wl_callback_listener kDone = {
    [](void* data, wl_callback*, uint32_t) { *static_cast<bool*>(data) = true; },
};

}  // namespace

std::unique_ptr<WaylandSelection> WaylandSelection::create(wl_display* display) {
    if (display == nullptr) return nullptr;
    std::unique_ptr<WaylandSelection> selection(new WaylandSelection(display));
    if (selection->queue_ == nullptr || selection->wrapper_ == nullptr) return nullptr;
    // The globals, then the data device.
    if (!selection->sync(Clock::now() + std::chrono::seconds(1), {})) return nullptr;
    if (selection->seat_ == nullptr || selection->manager_ == nullptr) return nullptr;
    // The device inherits queue_ from the manager, which got it through the registry, so its
    // events are dispatched here and not with Qt's.
    selection->device_ = wl_data_device_manager_get_data_device(selection->manager_, selection->seat_);
    wl_data_device_add_listener(selection->device_, &kDevice, selection.get());
    return selection;
}

// Stops at the first failure; create() checks the queue and the wrapper before it uses the object.
WaylandSelection::WaylandSelection(wl_display* display) : display_(display) {
    queue_ = wl_display_create_queue(display_);
    if (queue_ == nullptr) return;
    wrapper_ = static_cast<wl_display*>(wl_proxy_create_wrapper(display_));
    if (wrapper_ == nullptr) return;
    // Only the wrapper is moved to queue_, not Qt's display itself. Objects made through the
    // wrapper start on queue_, so no other queue's dispatch can take their first events before a
    // listener is attached.
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapper_), queue_);
    registry_ = wl_display_get_registry(wrapper_);
    wl_registry_add_listener(registry_, &kRegistry, this);
}

WaylandSelection::~WaylandSelection() {
    // The offers that came meanwhile are known first, so that each is destroyed; the device and
    // the seat are released, so that the compositor sends them nothing more (an offer sent to a
    // device it still thinks alive would break the connection).
    if (queue_ != nullptr) wl_display_dispatch_queue_pending(display_, queue_);
    for (const auto& [offer, types] : offers_) wl_data_offer_destroy(offer);
    if (device_ != nullptr) {
        // The release request exists only from a certain protocol version; for an older object,
        // only the client's side can be destroyed.
        if (wl_data_device_get_version(device_) >= WL_DATA_DEVICE_RELEASE_SINCE_VERSION) {
            wl_data_device_release(device_);
        } else {
            wl_data_device_destroy(device_);
        }
    }
    if (manager_ != nullptr) wl_data_device_manager_destroy(manager_);
    if (seat_ != nullptr) {
        if (wl_seat_get_version(seat_) >= WL_SEAT_RELEASE_SINCE_VERSION) {
            wl_seat_release(seat_);
        } else {
            wl_seat_destroy(seat_);
        }
    }
    if (registry_ != nullptr) wl_registry_destroy(registry_);
    if (wrapper_ != nullptr) wl_proxy_wrapper_destroy(wrapper_);
    // Last, because the objects destroyed above are attached to this queue.
    if (queue_ != nullptr) wl_event_queue_destroy(queue_);
}

// Takes the first seat and the first manager announced and ignores later ones. Binding above the
// announced version is a protocol error, hence the minimum: a seat announced at 8 is bound at 5,
// one announced at 3 at 3.
void WaylandSelection::on_global(wl_registry* registry, unsigned name, const char* interface, unsigned version) {
    if (seat_ == nullptr && std::strcmp(interface, wl_seat_interface.name) == 0) {
        seat_ = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, std::min(version, 5u)));
    } else if (manager_ == nullptr && std::strcmp(interface, wl_data_device_manager_interface.name) == 0) {
        manager_ = static_cast<wl_data_device_manager*>(
            wl_registry_bind(registry, name, &wl_data_device_manager_interface, std::min(version, 3u)));
    }
}

void WaylandSelection::on_offer(wl_data_offer* offer) {
    // Makes an empty entry, so that an offer which never names a format is still known and gets
    // destroyed.
    offers_[offer];
    wl_data_offer_add_listener(offer, &kOffer, this);
}

void WaylandSelection::on_mime_type(wl_data_offer* offer, const char* mime_type) {
    auto& types = offers_[offer];
    if (types.size() < 64) types.emplace_back(mime_type);  // a flood of formats stays bounded
}

// A null offer means that the selection is empty: every known offer is then forgotten. The old
// ones are collected first, since forget() erases from the map being walked.
void WaylandSelection::on_selection(wl_data_offer* offer) {
    // Every other offer is over: the last selection's, and any drag's.
    std::vector<wl_data_offer*> old;
    for (const auto& [known, types] : offers_)
        if (known != offer) old.push_back(known);
    for (wl_data_offer* o : old) forget(o);
    selection_ = offer;
}

void WaylandSelection::on_drag_entered(wl_data_offer* offer) { drag_ = offer; }

void WaylandSelection::on_drag_ended() {
    // A new selection may already have forgotten the drag's offer; drag_ is then null, and nothing
    // is destroyed twice.
    if (drag_ != nullptr && drag_ != selection_) forget(drag_);
    drag_ = nullptr;
}

void WaylandSelection::forget(wl_data_offer* offer) {
    // Destroys the offer only if it was still in the map, so a second call for it does no harm.
    if (offers_.erase(offer) != 0) wl_data_offer_destroy(offer);
    if (selection_ == offer) selection_ = nullptr;
    if (drag_ == offer) drag_ = nullptr;
}

// A round trip with a time limit: the compositor answers requests in order, so once the callback
// fires, the events it sent earlier have been dispatched too.
bool WaylandSelection::sync(Clock::time_point deadline, const std::stop_token& stop) {
    bool done = false;
    wl_callback* callback = wl_display_sync(wrapper_);
    wl_callback_add_listener(callback, &kDone, &done);
    bool ok = true;
    while (!done) {
        if (stop.stop_requested() || Clock::now() >= deadline) {
            ok = false;
            break;
        }
        // Preparing to read fails while queue_ holds undispatched events, so these are dispatched
        // until it is empty.
        while (wl_display_prepare_read_queue(display_, queue_) != 0)
            wl_display_dispatch_queue_pending(display_, queue_);
        // Sends the request before waiting; left in the buffer, it would get no answer.
        wl_display_flush(display_);
        pollfd in{wl_display_get_fd(display_), POLLIN, 0};
        if (poll(&in, 1, remaining_ms(deadline)) > 0) {
            if (wl_display_read_events(display_) != 0) {
                ok = false;
                break;
            }
        } else {
            // A prepared read must end in a read or a cancel, or other threads reading this
            // display, such as Qt's, would wait for it.
            wl_display_cancel_read(display_);
        }
        if (wl_display_dispatch_queue_pending(display_, queue_) < 0) {
            ok = false;
            break;
        }
    }
    wl_callback_destroy(callback);  // an answer still to come is dropped with it
    return ok;
}

// Gives the whole text or nothing: a stop, a deadline, a read error or too many bytes discards
// what has come so far.
std::optional<std::string> WaylandSelection::read_text(const SelectionLimits& limits, std::stop_token stop) {
    const auto deadline = Clock::now() + limits.deadline;
    // The selection as it is now: the compositor's events before this point.
    if (!sync(deadline, stop) || selection_ == nullptr) return std::nullopt;
    const auto& types = offers_[selection_];
    const char* type = nullptr;
    // The order of kTextTypes decides, not the order in which the source named its formats.
    for (const char* wanted : kTextTypes)
        if (std::find(types.begin(), types.end(), wanted) != types.end()) {
            type = wanted;
            break;
        }
    if (type == nullptr) return std::nullopt;
    int pipe_fds[2];
    if (pipe2(pipe_fds, O_CLOEXEC | O_NONBLOCK) != 0) return std::nullopt;
    wl_data_offer_receive(selection_, type, pipe_fds[1]);
    wl_display_flush(display_);
    // The read below sees the end of the text only when every write end is closed, this process's
    // own included.
    close(pipe_fds[1]);
    std::string text;
    std::array<char, 4096> buffer;
    bool complete = false;
    while (!stop.stop_requested() && Clock::now() < deadline) {
        pollfd in{pipe_fds[0], POLLIN, 0};
        if (poll(&in, 1, remaining_ms(deadline)) <= 0) continue;
        const ssize_t n = read(pipe_fds[0], buffer.data(), buffer.size());
        if (n == 0) {
            complete = true;
            break;
        }
        if (n < 0) {
            if (errno == EAGAIN || errno == EINTR) continue;
            break;
        }
        text.append(buffer.data(), static_cast<std::size_t>(n));
        // Checked after each block, so the text passes the limit by at most 4096 bytes before
        // reading stops.
        if (text.size() > limits.max_bytes) break;
    }
    close(pipe_fds[0]);
    if (!complete || text.size() > limits.max_bytes) return std::nullopt;
    return text;
}

}  // namespace calc
