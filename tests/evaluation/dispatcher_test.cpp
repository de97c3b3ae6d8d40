// SPDX-License-Identifier: GPL-3.0-or-later
// The dispatcher on requests that the keys never send, and the factorial guard.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "../support/number_matchers.h"
#include "evaluation/evaluation.h"
#include "wide_session.h"

namespace calc {
namespace {

// Feeds hand-built payloads straight to operation_callback and compares the text then shown and
// two flags of the calculator with what is expected. dispatch gives each payload a session of its
// own, so no row inherits state from another, and Outcome carries what it saw back to the table
// loop. The other tests check that a failed operation leaves no operand or operator stored, which
// numbers factorial_wrapper takes, and the order of three lookup tables.
struct Outcome {
    std::string shown;
    bool result_displayed;
    bool refresh_requested;
};

Outcome dispatch(const Payload& p) {
    testing::EngineSession s(testing::kWideCapacity);
    Calculator& c = s.calculator();
    s.shown();  // nothing pending
    operation_callback(p, c);
    // Copied before the return, whose braced list runs s.shown() first, so this is the flag as the
    // callback left it.
    const bool requested = c._update_job;
    return {s.shown(), c.result_displayed, requested};
}

using Operand = std::optional<Number> Payload::*;

// Works on its own copy and empties one field, leaving the rest of the request valid. Operand fits
// only the optional Number fields, so type and expression are reset by hand instead.
Payload without(Payload p, Operand field) {
    p.*field = std::nullopt;
    return p;
}

TEST(Dispatcher, RequestsThatTheKeysNeverSend) {
    Payload no_type = Payload::final_value(Integer(1), "1=");
    no_type.type.reset();
    Payload odd_type = Payload::final_value(Integer(1), "1=");
    odd_type.type = "weird";
    const std::vector<std::pair<Payload, std::string>> cases = {
        {Payload::binary(Integer(1), "?", Integer(2), "1?2+"), "Error: Unknown binary operator '?'"},
        {Payload::binary(Integer(1), "?", Integer(2), "1?2="), "Error: Unknown binary operator '?'"},
        {Payload::unary(Integer(1), "x³", "1x³"), "Error: Unknown unary operator 'x³'"},
        {Payload::binary_unary_combined(Integer(1), "+", Integer(2), "x³", "1+2x³"),
         "Error: Unknown operator (binary: '+', unary: 'x³')"},
        {Payload::binary_unary_combined(Integer(1), "?", Integer(2), "√", "1?2√"),
         "Error: Unknown operator (binary: '?', unary: '√')"},
        {odd_type, "Error: Unknown operation type 'weird'"},
        {no_type, "Error: Unexpected error in operation_callback (request has no field 'type')"},
        {without(Payload::binary(Integer(1), "+", Integer(2), "1+2="), &Payload::op2),
         "Error: Unexpected error in operation_callback (request has no field 'op2')"},
        {without(Payload::final_value(Integer(1), "1="), &Payload::value),
         "Error: Unexpected error in operation_callback (request has no field 'value')"},
        {without(Payload::binary_unary_combined(Integer(1), "+", Integer(2), "√", "1+2√"), &Payload::o1),
         "Error: Unexpected error in operation_callback (request has no field 'o1')"},
        // Without an expression the request cannot continue a chain: a plain result.
        {[] {
             Payload p = Payload::binary(Integer(1), "+", Integer(2), "");
             p.expression.reset();
             return p;
         }(),
         "3"},
    };
    for (const auto& [payload, text] : cases) {
        const Outcome o = dispatch(payload);
        EXPECT_EQ(o.shown, text);
        EXPECT_TRUE(o.refresh_requested) << text;
        // The row without an expression is the one that succeeds, so its text "3" doubles as the
        // marker: the flag must be true there and false after each error.
        EXPECT_EQ(o.result_displayed, text == "3") << text;
    }
}

TEST(Dispatcher, AnUnknownOperatorNeverStoresATextAsTheFirstOperand) {
    testing::EngineSession s(testing::kWideCapacity);
    Calculator& c = s.calculator();
    // The trailing "+" asks to go on from the result. As "?" yields none, both fields must stay
    // empty and the error may reach only the display.
    operation_callback(Payload::binary(Integer(1), "?", Integer(2), "1?2+"), c);
    EXPECT_FALSE(c.operand1.has_value());
    EXPECT_FALSE(c.pending_operator.has_value());
    EXPECT_EQ(s.shown(), "Error: Unknown binary operator '?'");
}

TEST(Dispatcher, FactorialWrapperAcceptsOnlyWholeNonNegativeNumbers) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The type does not decide, the value does: 5.0 gives the integer 120 just as 5 does, and -0.0
    // equals zero and gives 1. A Complex is refused even with a zero imaginary part.
    const std::vector<std::pair<Number, std::string>> cases = {
        {Integer(5), "int:120"}, {5.0, "int:120"},
        {Integer(0), "int:1"},   {-0.0, "int:1"},
        {2.5, kFactorialError},  {Integer(-1), kFactorialError},
        {-3.0, kFactorialError}, {inf, kFactorialError},
        {nan, kFactorialError},  {Complex(3, 0), kFactorialError},
    };
    for (const auto& [x, expected] : cases) {
        const UnaryResult r = factorial_wrapper(x);
        // The result holds either an error text or a Number. Asking which comes first, since
        // std::get throws on the wrong alternative.
        const std::string got =
            std::holds_alternative<std::string>(r) ? std::get<std::string>(r) : testing::describe(std::get<Number>(r));
        EXPECT_EQ(got, expected) << testing::describe(x);
    }
}

TEST(Dispatcher, TablesAreInTheirOrder) {
    std::string binary;
    // Joining the keys into one string makes a missing, extra or moved entry fail alike. Each key
    // adds a space, hence the one at the end of the expected text.
    for (const auto& e : binary_op_funcs) binary += std::string(e.key) + " ";
    EXPECT_EQ(binary, "+ - × ÷ mod xⁿ ⁿ√ ");
    std::string unary;
    for (const auto& e : unary_op_funcs) unary += std::string(e.key) + " ";
    EXPECT_EQ(unary, "√ x^2 x! ");
    std::string endings;
    // Each entry reads ending>display_op, so "->-" is the ending "-" shown unchanged.
    for (const auto& e : calc_to_display_ops) endings += std::string(e.ending) + ">" + std::string(e.display_op) + " ";
    EXPECT_EQ(endings, "*>× />÷ %>mod +>+ ->- x^>xⁿ ^√>ⁿ√ ");
}

}  // namespace
}  // namespace calc
