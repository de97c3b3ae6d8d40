// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/calculator.h"

#include <algorithm>
#include <utility>

#include "engine/utf8.h"
#include "engine/vocabulary.h"
#include "numbers/text.h"

namespace calc {

std::optional<int> estimate_capacity(int width_px, int zero_px) {
    constexpr int buffer_px = 15;
    if (width_px <= buffer_px) return kDefaultCapacity;
    if (zero_px <= 0) return std::nullopt;
    return std::max(kDefaultCapacity, (width_px - buffer_px) / zero_px);
}

namespace {

// What the capacity keeps of `text`: all of it, or the tail that follows "...". Its work
// depends on the capacity, not on the length of the text.
struct Shortened {
    std::string_view kept;
    bool marked;
};

// A tail after "..." never begins with a point: "...." would read as a longer mark.
std::string_view without_leading_point(std::string_view tail) {
    return !tail.empty() && tail.front() == '.' ? tail.substr(1) : tail;
}

Shortened shorten(std::string_view text, int capacity) {
    const auto n = static_cast<std::size_t>(capacity < 3 ? kDefaultCapacity : capacity);
    // A character takes at least one byte, so a text of n bytes or fewer has at most n.
    if (text.size() <= n || utf8::length(utf8::last(text, n + 1)) <= n) return {text, false};
    return {without_leading_point(utf8::last(text, n - 3)), true};
}

}  // namespace

std::string shorten_for_display(std::string_view text, int capacity) {
    const Shortened s = shorten(text, capacity);
    return s.marked ? "..." + std::string(s.kept) : std::string(s.kept);
}

Calculator::Calculator(DisplayPort& port, RequestHandler handler)
    : operation_callback(std::move(handler)), port_(port) {
    update_display();
}

void Calculator::click(std::string_view value) {
    try {
        const keys::Key* key = keys::find(value);
        if (key == nullptr) return;  // no key: nothing at all happens
        switch (key->kind) {
            case keys::Kind::entry: handle_digit_or_decimal(value); break;
            case keys::Kind::binary: handle_binary_operator(value); break;
            case keys::Kind::unary: handle_unary_operator(value); break;
            case keys::Kind::control:
                if (value == keys::kEquals) {
                    handle_equals();
                } else if (value == keys::kClear) {
                    clear_all_state();
                } else {
                    handle_backspace();
                }
                break;
        }
    } catch (const std::exception& e) {
        port_.write_diagnostic("Error during click handling for '" + std::string(value) + "': " + e.what() + "\n");
        // "Error: UI" stays shown until the next key; every state field starts afresh.
        expression_string = kFailureText;
        current_input.clear();
        update_display();
        flush_display_update();
        _reset_state_fields();
        _failure_shown = true;
    }
}

void Calculator::_reset_state_fields() {
    current_input.clear();
    clear_pending_operation();
    result_displayed = false;
    expression_string.clear();
}

void Calculator::clear_all_state() {
    _reset_state_fields();
    update_display();
}

void Calculator::clear_pending_operation() {
    operand1.reset();
    pending_operator.reset();
    waiting_for_operand2 = false;
}

void Calculator::make_operator_pending(const Number& first, std::string op) {
    // The operands are stored before the text is formatted: when formatting fails (an
    // integer beyond the double range), the chain keeps the exact value.
    operand1 = first;
    pending_operator = std::move(op);
    expression_string = _format_number_for_display(operand1) + *pending_operator;
    current_input.clear();
    waiting_for_operand2 = true;
    result_displayed = false;
    update_display();
}

void Calculator::update_display() {
    if (_update_job) {
        port_.cancel_refresh_timer();
        _update_job = false;
    }
    port_.start_refresh_timer(kRefreshDelayMs);
    _update_job = true;
}

void Calculator::flush_display_update() {
    if (!_update_job) return;
    port_.cancel_refresh_timer();
    _perform_display_update();
}

std::string_view Calculator::_composed_text() const {
    if (!expression_string.empty()) return expression_string;
    if (!current_input.empty()) return current_input;
    return "0";
}

std::string Calculator::display_text() const { return std::string(_composed_text()); }

std::string Calculator::text_to_copy() const {
    return _failure_shown && !_update_job ? std::string(kFailureText) : display_text();
}

std::string Calculator::_fit_for_display(std::string_view composed) const {
    const auto [kept, marked] = shorten(composed, calculated_max_len);
    std::string shown = marked ? "..." + std::string(kept) : std::string(kept);
    if (port_.text_fits(shown)) return shown;
    // The capacity counts every character as wide as "0", and the "?" button covers the
    // field's left end: a text too wide for the rest is "..." and the longest tail that fits.
    std::size_t fitting = 0;
    std::size_t too_long = utf8::length(kept);  // the text itself, known not to fit
    while (too_long - fitting > 1) {
        const std::size_t mid = fitting + (too_long - fitting) / 2;
        if (port_.text_fits("..." + std::string(utf8::last(kept, mid))))
            fitting = mid;
        else
            too_long = mid;
    }
    return "..." + std::string(without_leading_point(utf8::last(kept, fitting)));
}

void Calculator::_perform_display_update() {
    _update_job = false;
    _failure_shown = false;
    const std::string_view composed = _composed_text();
    port_.write_display(_fit_for_display(composed), composed);
}

void Calculator::characters_based_on_display(int width_px, int zero_px) {
    const auto capacity = estimate_capacity(width_px, zero_px);
    if (!capacity) return;
    calculated_max_len = *capacity;
    update_display();
}

std::string Calculator::_format_number_for_display(const std::optional<Number>& value) const {
    return value ? format_number_for_display(*value) : "0";
}

void Calculator::_send(const Payload& payload) {
    if (operation_callback) operation_callback(payload);
}

}  // namespace calc
