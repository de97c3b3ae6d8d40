// SPDX-License-Identifier: GPL-3.0-or-later
// What the engine needs from its surroundings: a one-shot refresh timer, the display field
// and the diagnostic output. The window implements it; tests use a fake that records.
#pragma once

#include <string_view>

namespace calc {

class DisplayPort {
public:
    virtual ~DisplayPort() = default;
    // Starts the one-shot refresh timer; when it expires, the port calls the calculator's
    // _perform_display_update. Only called while no refresh is pending.
    virtual void start_refresh_timer(int delay_ms) = 0;
    // Stops the pending refresh: its timer will not expire.
    virtual void cancel_refresh_timer() = 0;
    // Replaces the whole content of the display field with `text`, which is `whole` or, when
    // that is too wide, "..." and its end. A screen reader is told `whole`.
    virtual void write_display(std::string_view text, std::string_view whole) = 0;
    // Whether `text` fits in the part of the field where it can be read whole.
    virtual bool text_fits(std::string_view text) const = 0;
    // Writes one diagnostic line, its newline included.
    virtual void write_diagnostic(std::string_view line) = 0;

protected:
    DisplayPort() = default;
    DisplayPort(const DisplayPort&) = default;
    DisplayPort& operator=(const DisplayPort&) = default;
};

}  // namespace calc
