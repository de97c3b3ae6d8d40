// SPDX-License-Identifier: GPL-3.0-or-later
// The key handlers: digit entry and backspace, binary operators and equals, unary operators.
#include "engine/calculator.h"
#include "engine/notation.h"
#include "engine/utf8.h"
#include "engine/vocabulary.h"
#include "numbers/text.h"

namespace calc {

// Digit entry and backspace.

void Calculator::handle_digit_or_decimal(std::string_view value) {
    // A digit or point after a finished result begins a new calculation instead of extending the
    // result's text.
    if (result_displayed) clear_all_state();
    const bool digit = value != keys::kPoint;
    if (value == "0" && current_input == "0") return;
    // A leading zero gives way to the digit: "0" then "5" makes the input "5". The expression is
    // emptied too when the zero was all of it.
    if (digit && current_input == "0") {
        current_input.clear();
        if (expression_string == "0" || expression_string.empty()) expression_string.clear();
    }
    if (!digit) {
        if (current_input.find('.') == std::string::npos) {
            // A point with no digit before it gets a zero: "" becomes "0." and "-" becomes "-0.".
            // The same text goes to the input and the expression, so handle_backspace can shorten
            // both in step.
            const std::string_view append = current_input.empty() || current_input == "-" ? "0." : ".";
            current_input += append;
            expression_string += append;
        }
    } else {
        current_input += value;
        expression_string += value;
    }
    // From here on the input counts as the second operand: handle_binary_operator and
    // handle_equals compute with it instead of replacing the operator or reusing the first
    // operand.
    waiting_for_operand2 = false;
    result_displayed = false;
    update_display();
}

// Takes back the last thing visible: a finished result as a whole, otherwise one character of the
// operand, then the whole pending operator, then the remaining text character by character.
void Calculator::handle_backspace() {
    if (result_displayed) {
        clear_all_state();
        return;
    }
    if (!current_input.empty()) {
        utf8::drop_last(current_input);
        if (!expression_string.empty()) utf8::drop_last(expression_string);
    } else if (pending_operator && operand1) {
        // The label goes in one press, however long: "12mod" becomes "12", not "12mo". The length
        // is in characters, as drop_last expects, not in bytes.
        utf8::drop_last(expression_string, utf8::length(*pending_operator));
        pending_operator.reset();
        waiting_for_operand2 = false;
    } else if (!expression_string.empty()) {
        utf8::drop_last(expression_string);
        if (expression_string.empty()) {
            clear_all_state();
            return;
        }
    }
    update_display();
}

// Binary operators and equals.

void Calculator::handle_binary_operator(std::string_view op) {
    const std::optional<Number> value = to_number(current_input);
    const std::string key(op);

    // With no operand, pending operator or result, a minus is the sign of the first operand. After
    // "5×" it is not a sign: it replaces the operator below and gives "5-".
    if (op == keys::kMinus && current_input.empty() && !pending_operator && !result_displayed) {
        current_input = keys::kMinus;
        expression_string += keys::kMinus;
        update_display();
    } else if (op != keys::kMinus && current_input == keys::kMinus) {
        // Another operator after a lone sign only withdraws the sign; it does not become pending
        // itself.
        current_input.clear();
        utf8::drop_last(expression_string);
        update_display();
    } else if (waiting_for_operand2 && current_input.empty() && operand1) {
        // Another operator replaces the pending one.
        for (const keys::Key& k : keys::vocabulary) {
            if (k.kind == keys::Kind::binary && expression_string.ends_with(k.value)) {
                // Both sizes are in bytes, so a multi-byte label such as "×" is cut off whole:
                // "12mod" then "÷" becomes "12÷".
                expression_string.resize(expression_string.size() - k.value.size());
                break;
            }
        }
        expression_string += key;
        pending_operator = key;
        update_display();
    } else if (operand1 && pending_operator && !waiting_for_operand2 && value) {
        // The new operator ends the expression before the request is built. "2+3" then "×" sends
        // "2+3*", and operation_callback reads the "*" to make "×" pending on the 5.
        expression_string += key;
        const Payload request =
            Payload::binary(*operand1, *pending_operator, *value, convert_display_to_calc(expression_string));
        current_input.clear();
        // Must follow the building of the request, which reads operand1. The intermediate result
        // becomes the next first operand when operation_callback passes it to
        // make_operator_pending.
        operand1.reset();
        pending_operator = key;
        waiting_for_operand2 = true;
        result_displayed = false;
        update_display();
        _send(request);
    } else if (value) {
        // The first operator after an operand has nothing to compute yet. A shown number result
        // also arrives here, as operation_callback leaves its text in current_input, so the
        // calculation goes on from it.
        make_operator_pending(*value, key);
    }
}

// Sends what has been entered as one request whose expression ends in "=". No entry of
// calc_to_display_ops matches that ending, so operation_callback shows the value instead of
// continuing a chain.
void Calculator::handle_equals() {
    const std::optional<Number> value = to_number(current_input);
    if (current_input == keys::kMinus) {
        clear_all_state();
        return;
    }
    if (operand1 && pending_operator) {
        if (!waiting_for_operand2 && value) {
            const Payload request =
                Payload::binary(*operand1, *pending_operator, *value, convert_display_to_calc(expression_string + "="));
            current_input.clear();
            _send(request);
        } else if (waiting_for_operand2) {
            // Without a second operand the first serves as both: "5+" then equals computes 5+5 and
            // gives 10.
            const Payload request = Payload::binary(*operand1, *pending_operator, *operand1,
                                                    convert_display_to_calc(expression_string + "="));
            current_input.clear();
            _send(request);
        }
    } else if (!current_input.empty()) {
        if (value) {
            const Payload request = Payload::final_value(*value, convert_display_to_calc(current_input + "="));
            current_input.clear();
            _send(request);
        }
    } else {
        _send(Payload::final_value(Integer(0), "0="));
    }
    // Comes after the requests above, which read operand1 and pending_operator. The flag below
    // makes the next digit or backspace start afresh.
    clear_pending_operation();
    result_displayed = true;
}

// Unary operators.

void Calculator::handle_unary_operator(std::string_view op) {
    const std::string key(op);
    // unary_op_funcs is keyed by calculation notation, so "x²" has to be sent as "x^2"; "√" and
    // "x!" stay as they are.
    const std::string calc_op = convert_display_to_calc(key);

    // A unary key on the second operand finishes the whole calculation in one request: "3+4" then
    // "x!" computes 4! first and then 3+24, giving 27.
    if (operand1 && pending_operator && !current_input.empty()) {
        if (const std::optional<Number> value = to_number(current_input)) {
            const std::string expression =
                _format_number_for_display(operand1) + *pending_operator + _format_number_for_display(value) + key;
            const Payload request = Payload::binary_unary_combined(*operand1, *pending_operator, *value, calc_op,
                                                                   convert_display_to_calc(expression));
            expression_string = expression;
            current_input.clear();
            clear_pending_operation();
            result_displayed = false;
            update_display();
            _send(request);
            return;
        }
    }

    const bool has_operand = (!current_input.empty() && current_input != keys::kMinus) || result_displayed;
    if (has_operand) {
        if (const std::optional<Number> value = to_number(current_input)) {
            // The root sign stands before its operand and the other signs after it: "√9" is sent
            // as "sqrt(9)", "4x²" as "4x^2".
            const std::string expression = op == keys::kSquareRoot ? key + current_input : current_input + key;
            const Payload request = Payload::unary(*value, calc_op, convert_display_to_calc(expression));
            current_input.clear();
            result_displayed = false;
            expression_string = expression;
            update_display();
            _send(request);
            return;
        }
    }

    // A lone sign is no operand, so the key just withdraws it.
    if (current_input == keys::kMinus) {
        current_input.clear();
        utf8::drop_last(expression_string);
        update_display();
    }
}

}  // namespace calc
