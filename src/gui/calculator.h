// The calculator engine behind the window: input state, key dispatch and the debounced
// display refresh.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "numbers/number.h"
#include "numbers/payload.h"

class QLineEdit;
class QPushButton;
class QTimer;
class QWidget;

namespace calc {

using RequestHandler = std::function<void(const Payload&)>;

class Calculator {
public:
    Calculator(QWidget& root, RequestHandler operation_callback);
    ~Calculator();
    Calculator(const Calculator&) = delete;
    Calculator& operator=(const Calculator&) = delete;

    // The single entry for every key value; a failure of the key's action is caught here.
    void click(std::string_view value);
    void clear_all_state();
    // Requests a refresh of the display 20 ms from now, replacing any pending one.
    void update_display();
    void characters_based_on_display();
    std::string _format_number_for_display(const std::optional<Number>& value) const;

    void handle_digit_or_decimal(std::string_view value);
    void handle_backspace();
    void handle_binary_operator(std::string_view op);
    void handle_equals();
    void handle_unary_operator(std::string_view op);

    // Runs a pending refresh now instead of waiting for its timer.
    void flush_display_update();
    // The keypad keys in the order they are made, and the help button.
    const std::vector<QPushButton*>& keys() const { return _keys; }
    // The text that the refresh writes, before shortening.
    std::string display_text() const;

    // Fields, in the order the constructor sets them. The dispatcher writes the state
    // fields directly.
    QWidget& root;
    RequestHandler operation_callback;
    std::string current_input;
    std::optional<Number> operand1;
    std::optional<std::string> pending_operator;
    bool waiting_for_operand2 = false;
    bool result_displayed = false;
    std::string expression_string;
    int calculated_max_len = 20;
    QTimer* _update_job = nullptr;  // the pending refresh, null when none is pending
    QLineEdit* display = nullptr;
    QPushButton* help_button = nullptr;

private:
    void _configure_grid();
    void _create_display();
    void _create_button();
    void _bind_keys();
    void _show_help_message();
    void _perform_display_update();
    void _reset_state_fields();
    void _send(const Payload& payload);

    std::vector<QPushButton*> _keys;
    std::unique_ptr<QTimer> _refresh_timer;  // made at the first refresh request, then reused
};

// The display capacity for a field W pixels wide whose "0" is D pixels wide;
// nothing when D is 0 and W is above 15.
std::optional<int> estimate_capacity(int width_px, int zero_px);

// The text shown for `text` on a display of `capacity` characters: "..." and the tail
// when it is too long.
std::string shorten_for_display(const std::string& text, int capacity);

// Makes the main window and the calculator in it.
std::pair<std::unique_ptr<Calculator>, std::unique_ptr<QWidget>> create_calculator(RequestHandler handler);

}  // namespace calc
