// SPDX-License-Identifier: GPL-3.0-or-later
#include "evaluation/evaluation.h"

#include <optional>
#include <string>

#include "engine/calculator.h"
#include "engine/vocabulary.h"
#include "mathlib/mathlib.h"

namespace calc {

namespace {

// Answers one request at a time: operation_callback picks a branch by the request's type, finds
// the operator's function in a table, runs it and writes a number or a text into the calculator.
// Binary operators are keyed by display notation ("×"), unary ones by calculation notation
// ("x^2"), so a request must use the matching form. A binary value whose expression ends in a
// further operator goes on as a chain instead. Root operands are swapped for mathlib, as the
// degree comes first: 3 ⁿ√ 8 becomes sqrt(8, 3).
Number root_of(const Number& first, const Number& second) { return mathlib::sqrt(second, first); }

// The routines take two operands, so these two wrappers fix the second at 2.
UnaryResult square_root(const Number& x) { return mathlib::sqrt(x, Integer(2)); }
UnaryResult square(const Number& x) { return mathlib::exponentiation(x, Integer(2)); }

// The pointer refers into the table itself, so the table must outlive it. An unknown key gives
// null.
template <class Table>
auto find_entry(const Table& table, std::string_view key) -> decltype(&table[0]) {
    for (const auto& entry : table)
        if (entry.key == key) return &entry;
    return nullptr;
}

// The reference points into the payload and is valid only as long as that is. An absent field
// throws, which ends a branch of operation_callback before anything is computed.
template <class T>
const T& field(const std::optional<T>& value, const char* name) {
    if (!value) throw UnexpectedError(std::string("request has no field '") + name + "'");
    return *value;
}

std::string quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

}  // namespace

const std::array<BinaryEntry, 7> binary_op_funcs = {{
    {keys::kPlus, mathlib::add},
    {keys::kMinus, mathlib::subtract},
    {keys::kTimes, mathlib::multiply},
    {keys::kDivide, mathlib::divide},
    {keys::kModulo, mathlib::modulo},
    {keys::kPower, mathlib::exponentiation},
    {keys::kRoot, root_of},
}};

const std::array<UnaryEntry, 3> unary_op_funcs = {{
    {keys::calc_notation(keys::kSquareRoot), square_root},
    {keys::calc_notation(keys::kSquare), square},
    {keys::calc_notation(keys::kFactorial), factorial_wrapper},
}};

namespace {
// Pairs the two notations of one key, {"*", "×"} for kTimes; a key without calculation notation
// stops the build.
consteval EndingEntry ending_of(std::string_view op) { return {keys::calc_notation(op), op}; }
}  // namespace

// No ending is the tail of another, so at most one matches an expression and the order does not
// affect the outcome.
const std::array<EndingEntry, 7> calc_to_display_ops = {{
    ending_of(keys::kTimes),
    ending_of(keys::kDivide),
    ending_of(keys::kModulo),
    ending_of(keys::kPlus),
    ending_of(keys::kMinus),
    ending_of(keys::kPower),
    ending_of(keys::kRoot),
}};

UnaryResult factorial_wrapper(const Number& x) {
    // Both checks come before the conversion, so to_integer gets only whole, non-negative values.
    // 3.0 becomes 3 and gives 6; 2.5 and -3 give the error text.
    if (!is_whole(x)) return std::string(kFactorialError);
    if (is_negative(x)) return std::string(kFactorialError);
    const Integer n = is_integer(x) ? std::get<Integer>(x) : to_integer(std::get<double>(x));
    return Number{mathlib::factorial(n)};
}

void operation_callback(const Payload& payload, Calculator& calculator) {
    UnaryResult result = std::string();
    try {
        const std::string& type = field(payload.type, "type");
        if (type == "binary") {
            const Number& op1 = field(payload.op1, "op1");
            const std::string& op = field(payload.op, "op");
            const Number& op2 = field(payload.op2, "op2");
            const BinaryEntry* entry = find_entry(binary_op_funcs, op);
            if (entry == nullptr) {
                // Shown as a plain text result: a chain never continues from a text.
                result = "Error: Unknown binary operator " + quoted(op);
            } else {
                const Number value = entry->compute(op1, op2);
                const std::string expression = payload.expression.value_or("");
                // With 2, "+", 3 and an expression ending in "*", the value 5 is handed on with
                // "×" as the pending operator, and the return skips the display code below.
                // Without a match, or without an expression, the value is the result.
                for (const EndingEntry& ending : calc_to_display_ops) {
                    if (!expression.ends_with(ending.ending)) continue;
                    calculator.make_operator_pending(value, std::string(ending.display_op));
                    return;
                }
                result = value;
            }
        } else if (type == "unary") {
            const Number& op1 = field(payload.op1, "op1");
            const std::string& op = field(payload.op, "op");
            const UnaryEntry* entry = find_entry(unary_op_funcs, op);
            result =
                entry != nullptr ? entry->compute(op1) : UnaryResult("Error: Unknown unary operator " + quoted(op));
        } else if (type == "binary_unary_combined") {
            const Number& o1 = field(payload.o1, "o1");
            const std::string& op = field(payload.op, "op");
            const Number& o2 = field(payload.o2, "o2");
            const std::string& opn = field(payload.opn, "opn");
            const UnaryEntry* unary = find_entry(unary_op_funcs, opn);
            const BinaryEntry* binary = find_entry(binary_op_funcs, op);
            if (unary != nullptr && binary != nullptr) {
                // The unary operator applies to the second operand first: 9, "+", 16 and "√" give
                // 4, then 13. A text from this step, as for the factorial of 2.5, becomes the
                // result and the binary function does not run.
                const UnaryResult second = unary->compute(o2);
                if (const auto* n = std::get_if<Number>(&second)) {
                    result = binary->compute(o1, *n);
                } else {
                    result = second;
                }
            } else {
                result = "Error: Unknown operator (binary: " + quoted(op) + ", unary: " + quoted(opn) + ")";
            }
        } else if (type == "final_value") {
            // Read before the clearing: an absent value throws and leaves the pending operation
            // alone.
            result = field(payload.value, "value");
            calculator.clear_pending_operation();
        } else {
            result = "Error: Unknown operation type " + quoted(type);
        }
    } catch (const DomainError& e) {
        result = std::string(e.what());
    } catch (const std::exception& e) {
        result = std::string(messages::kUnexpectedBefore) + e.what() + std::string(messages::kUnexpectedAfter);
    }

    if (const auto* text = std::get_if<std::string>(&result)) {
        calculator.expression_string = *text;
        calculator.current_input.clear();
    } else {
        // Outside the guard: a result that cannot be displayed fails the key press.
        std::string shown = calculator._format_number_for_display(std::get<Number>(result));
        // Copied first and moved second, as the move leaves shown with an unspecified value.
        calculator.current_input = shown;
        calculator.expression_string = std::move(shown);
        calculator.result_displayed = true;
    }
    calculator.update_display();
}

}  // namespace calc
