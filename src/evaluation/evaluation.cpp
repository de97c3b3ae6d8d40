#include "evaluation/evaluation.h"

#include <optional>
#include <string>

#include "gui/calculator.h"
#include "mathlib/mathlib.h"

namespace calc {

namespace {

Number root_of(const Number& first, const Number& second) { return mathlib::sqrt(second, first); }

UnaryResult square_root(const Number& x) { return mathlib::sqrt(x, Integer(2)); }
UnaryResult square(const Number& x) { return mathlib::exponentiation(x, Integer(2)); }

template <class Table>
auto find_entry(const Table& table, std::string_view key) -> decltype(&table[0]) {
    for (const auto& entry : table)
        if (entry.key == key) return &entry;
    return nullptr;
}

template <class T>
const T& field(const std::optional<T>& value, const char* name) {
    if (!value) throw UnexpectedError(std::string("request has no field '") + name + "'");
    return *value;
}

std::string quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

}  // namespace

const std::array<BinaryEntry, 7> binary_op_funcs = {{
    {"+", mathlib::add},
    {"-", mathlib::subtract},
    {"\u00D7", mathlib::multiply},
    {"\u00F7", mathlib::divide},
    {"mod", mathlib::modulo},
    {"x\u207F", mathlib::exponentiation},
    {"\u207F\u221A", root_of},
}};

const std::array<UnaryEntry, 3> unary_op_funcs = {{
    {"\u221A", square_root},
    {"x^2", square},
    {"x!", factorial_wrapper},
}};

const std::array<EndingEntry, 7> calc_to_display_ops = {{
    {"*", "\u00D7"},
    {"/", "\u00F7"},
    {"%", "mod"},
    {"+", "+"},
    {"-", "-"},
    {"x^", "x\u207F"},
    {"^\u221A", "\u207F\u221A"},
}};

UnaryResult factorial_wrapper(const Number& x) {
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
                for (const EndingEntry& ending : calc_to_display_ops) {
                    if (!expression.ends_with(ending.ending)) continue;
                    const std::string display_op(ending.display_op);
                    calculator.operand1 = value;
                    calculator.pending_operator = display_op;
                    calculator.expression_string = calculator._format_number_for_display(value) + display_op;
                    calculator.current_input.clear();
                    calculator.waiting_for_operand2 = true;
                    calculator.result_displayed = false;
                    calculator.update_display();
                    return;
                }
                result = value;
            }
        } else if (type == "unary") {
            const Number& op1 = field(payload.op1, "op1");
            const std::string& op = field(payload.op, "op");
            const UnaryEntry* entry = find_entry(unary_op_funcs, op);
            result = entry != nullptr ? entry->compute(op1) : UnaryResult("Error: Unknown unary operator " + quoted(op));
        } else if (type == "binary_unary_combined") {
            const Number& o1 = field(payload.o1, "o1");
            const std::string& op = field(payload.op, "op");
            const Number& o2 = field(payload.o2, "o2");
            const std::string& opn = field(payload.opn, "opn");
            const UnaryEntry* unary = find_entry(unary_op_funcs, opn);
            const BinaryEntry* binary = find_entry(binary_op_funcs, op);
            if (unary != nullptr && binary != nullptr) {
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
            result = field(payload.value, "value");
            calculator.operand1.reset();
            calculator.pending_operator.reset();
            calculator.waiting_for_operand2 = false;
        } else {
            result = "Error: Unknown operation type " + quoted(type);
        }
    } catch (const DomainError& e) {
        result = std::string(e.what());
    } catch (const std::exception& e) {
        result = "Error: Unexpected error in operation_callback (" + std::string(e.what()) + ")";
    }

    if (const auto* text = std::get_if<std::string>(&result)) {
        calculator.expression_string = *text;
        calculator.current_input.clear();
    } else {
        // Outside the guard: a result that cannot be displayed fails the key press.
        std::string shown = calculator._format_number_for_display(std::get<Number>(result));
        calculator.current_input = shown;
        calculator.expression_string = std::move(shown);
        calculator.result_displayed = true;
    }
    calculator.update_display();
}

}  // namespace calc
