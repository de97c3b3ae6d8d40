// SPDX-License-Identifier: GPL-3.0-or-later
// The calculator engine with the real dispatcher on a fake display: no window, no Qt.
// Key lines are key values ("7", "xⁿ", "CE"); anything else is handed to click as it is.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/calculator.h"

namespace calc::testing {

// Capacity of a display wide enough to show every text of the key tables whole.
inline constexpr int kWideCapacity = 136;

// Records what the engine does to its display; its timer expires only when told to.
class FakeDisplay final : public DisplayPort {
public:
    void start_refresh_timer(int delay_ms) override;
    void cancel_refresh_timer() override;
    void write_display(std::string_view text, std::string_view whole) override;
    void write_diagnostic(std::string_view line) override;
    bool text_fits(std::string_view text) const override;

    // Lets the pending timer expire, as the event loop would: false when none is pending.
    bool expire();

    Calculator* calculator = nullptr;  // whose refresh the timer runs
    bool timer_running = false;
    int timer_starts = 0;
    int last_delay_ms = 0;
    std::vector<std::string> writes;
    // The whole text of the last write, and its size: the text itself only up to 1,000 bytes,
    // so that recording costs the same for a long entry as for a short one.
    std::string last_whole;
    std::size_t last_whole_size = 0;
    std::string diagnostics;
    int fits_characters = -1;  // texts longer than this do not fit; -1: every text fits
};

// True when every state field holds its initial value (the capacity aside); the failing
// fields are named in `why`.
bool has_initial_state(const Calculator& c, std::string& why);

class EngineSession {
public:
    // Without a handler, requests go to the real dispatcher.
    explicit EngineSession(int capacity = kDefaultCapacity, RequestHandler handler = nullptr);
    EngineSession(const EngineSession&) = delete;
    EngineSession& operator=(const EngineSession&) = delete;

    void press(std::string_view value);
    // Presses each key of `keys` (separated by single spaces) and returns the displays after
    // each key, joined by " | ". A token of several digits is typed digit by digit.
    std::string type(std::string_view keys);
    // The display once the pending refresh has run.
    std::string shown();
    // A fresh calculator with the same capacity and handler.
    void restart();

    Calculator& calculator() { return *calculator_; }
    FakeDisplay& display() { return *display_; }

private:
    void make();

    int capacity_;
    RequestHandler handler_;
    std::unique_ptr<FakeDisplay> display_;
    std::unique_ptr<Calculator> calculator_;
};

// The key tokens of `keys`, runs of digits split into single digits.
std::vector<std::string> split_keys(std::string_view keys);

}  // namespace calc::testing
