// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine_session.h"

#include "engine/utf8.h"
#include "engine/vocabulary.h"
#include "evaluation/evaluation.h"

namespace calc::testing {

// Drives a Calculator on an in-memory display, so tests can press keys and read the resulting text
// without an event loop. The display records writes and merely marks its refresh timer as running;
// expiring it runs the calculator's pending update. Reading the shown text expires the timer
// first, so typing a key line collects the refreshed text after each key.
void FakeDisplay::start_refresh_timer(int delay_ms) {
    timer_running = true;
    ++timer_starts;
    last_delay_ms = delay_ms;
}

void FakeDisplay::cancel_refresh_timer() { timer_running = false; }

void FakeDisplay::write_display(std::string_view text, std::string_view whole) {
    writes.emplace_back(text);
    last_whole = whole.size() <= 1000 ? whole : std::string_view();
    last_whole_size = whole.size();
}

void FakeDisplay::write_diagnostic(std::string_view line) { diagnostics += line; }

bool FakeDisplay::text_fits(std::string_view text) const {
    return fits_characters < 0 || utf8::length(text) <= static_cast<std::size_t>(fits_characters);
}

bool FakeDisplay::expire() {
    if (!timer_running) return false;
    // Cleared before the update runs, so a timer that the update itself starts stays marked as
    // running.
    timer_running = false;
    calculator->_perform_display_update();
    return true;
}

bool has_initial_state(const Calculator& c, std::string& why) {
    why.clear();
    if (!c.current_input.empty()) why += " current_input";
    if (!c.expression_string.empty()) why += " expression_string";
    if (c.operand1) why += " operand1";
    if (c.pending_operator) why += " pending_operator";
    if (c.waiting_for_operand2) why += " waiting_for_operand2";
    if (c.result_displayed) why += " result_displayed";
    return why.empty();
}

EngineSession::EngineSession(int capacity, RequestHandler handler) : capacity_(capacity), handler_(std::move(handler)) {
    make();
}

void EngineSession::make() {
    // A copy, since it is moved into the calculator below and the member must still serve the next
    // restart.
    RequestHandler handler = handler_;
    // The lambda looks up calculator_ when a request arrives, so it reaches the calculator that is
    // built only afterwards.
    if (!handler) handler = [this](const Payload& p) { operation_callback(p, *calculator_); };
    // The old calculator was built on the old display, so it is destroyed before that display is
    // replaced.
    calculator_.reset();
    display_ = std::make_unique<FakeDisplay>();
    calculator_ = std::make_unique<Calculator>(*display_, std::move(handler));
    // Must be set before expire() below, which calls through this pointer if construction started
    // a timer.
    display_->calculator = calculator_.get();
    calculator_->calculated_max_len = capacity_;
    display_->expire();
}

void EngineSession::restart() { make(); }

void EngineSession::press(std::string_view value) { calculator_->click(value); }

std::string EngineSession::shown() {
    display_->expire();
    return display_->writes.empty() ? std::string() : display_->writes.back();
}

std::vector<std::string> split_keys(std::string_view keys) {
    std::vector<std::string> out;
    std::size_t start = 0;
    // With <=, an empty line yields one empty token and "7 " yields "7" and "". Setting end to the
    // size when no space is left makes start pass it, which ends the loop.
    while (start <= keys.size()) {
        std::size_t end = keys.find(' ', start);
        if (end == std::string_view::npos) end = keys.size();
        const std::string_view token = keys.substr(start, end - start);
        start = end + 1;
        // A run of digits and points that is no key value ("171") is typed key by key.
        const bool run = keys::find(token) == nullptr && !token.empty() &&
                         token.find_first_not_of("0123456789.") == std::string_view::npos;
        if (run) {
            for (const char c : token) out.emplace_back(1, c);
        } else {
            out.emplace_back(token);
        }
    }
    return out;
}

std::string EngineSession::type(std::string_view keys) {
    std::string out;
    for (const std::string& key : split_keys(keys)) {
        press(key);
        if (!out.empty()) out += " | ";
        out += shown();
    }
    return out;
}

}  // namespace calc::testing
