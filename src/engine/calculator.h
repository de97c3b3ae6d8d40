// SPDX-License-Identifier: GPL-3.0-or-later
// The calculator engine: input state, key dispatch, the key handlers and the debounced
// display refresh. It knows no window: the timer, the field and the diagnostic output sit
// behind a DisplayPort.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/display_port.h"
#include "numbers/number.h"
#include "numbers/payload.h"

namespace calc {

using RequestHandler = std::function<void(const Payload&)>;

inline constexpr int kRefreshDelayMs = 20;
inline constexpr int kDefaultCapacity = 20;
// Shown after a key press fails, until the next key.
inline constexpr std::string_view kFailureText = "Error: UI";

class Calculator {
public:
    // Requests the first refresh, which shows "0"; sends no request.
    Calculator(DisplayPort& port, RequestHandler operation_callback);
    Calculator(const Calculator&) = delete;
    Calculator& operator=(const Calculator&) = delete;

    // The single entry for every key value; a failure of the key's action is caught here.
    void click(std::string_view value);
    void clear_all_state();
    // Requests a refresh of the display 20 ms from now, replacing any pending one.
    void update_display();
    // The refresh: writes the display text, shortened to the capacity. Run by the port's timer.
    void _perform_display_update();
    // Runs a pending refresh now instead of waiting for its timer.
    void flush_display_update();
    // The capacity estimate for a display field `width_px` wide whose "0" is `zero_px` wide.
    void characters_based_on_display(int width_px, int zero_px);
    std::string _format_number_for_display(const std::optional<Number>& value) const;
    // The text that the refresh writes, before shortening.
    std::string display_text() const;
    // The whole text being shown, for the clipboard: the composed text, or "Error: UI" while a
    // failed key's text is still on the display.
    std::string text_to_copy() const;

    void handle_digit_or_decimal(std::string_view value);
    void handle_backspace();
    void handle_binary_operator(std::string_view op);
    void handle_equals();
    void handle_unary_operator(std::string_view op);

    // `first` becomes the first operand and `op` the pending operator, shown as "36+".
    void make_operator_pending(const Number& first, std::string op);
    // No operand stored, no operator pending, not waiting for a second operand.
    void clear_pending_operation();

    // Fields, in the order the constructor sets them. The dispatcher writes the state
    // fields directly.
    RequestHandler operation_callback;
    std::string current_input;
    std::optional<Number> operand1;
    std::optional<std::string> pending_operator;
    bool waiting_for_operand2 = false;
    bool result_displayed = false;
    std::string expression_string;
    int calculated_max_len = kDefaultCapacity;
    bool _update_job = false;  // a refresh is pending

private:
    void _reset_state_fields();
    std::string_view _composed_text() const;
    std::string _fit_for_display(std::string_view composed) const;
    void _send(const Payload& payload);

    DisplayPort& port_;
    bool _failure_shown = false;  // "Error: UI" is on the display, the fields already reset
};

// The display capacity for a field W pixels wide whose "0" is D pixels wide;
// nothing when D is 0 and W is above 15.
std::optional<int> estimate_capacity(int width_px, int zero_px);

// The text shown for `text` on a display of `capacity` characters: "..." and the tail
// when it is too long.
std::string shorten_for_display(std::string_view text, int capacity);

}  // namespace calc
