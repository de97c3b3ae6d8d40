// SPDX-License-Identifier: GPL-3.0-or-later
// The evaluation side: operator tables and the dispatcher that answers the calculator's requests.
#pragma once

#include <array>
#include <string_view>
#include <variant>

#include "numbers/messages.h"
#include "numbers/number.h"
#include "numbers/payload.h"

namespace calc {

class Calculator;

using BinaryFunction = Number (*)(const Number&, const Number&);
// A unary result is a Number or, from the factorial guard, a text.
using UnaryResult = std::variant<Number, std::string>;
using UnaryFunction = UnaryResult (*)(const Number&);

struct BinaryEntry {
    std::string_view key;  // display notation
    BinaryFunction compute;
};
struct UnaryEntry {
    std::string_view key;  // calculation notation
    UnaryFunction compute;
};
struct EndingEntry {
    std::string_view ending;      // calculation notation
    std::string_view display_op;  // display notation
};

inline constexpr const char* kFactorialError = messages::kFactorial;

// n! for a whole, non-negative Number; the error text for anything else.
UnaryResult factorial_wrapper(const Number& x);

extern const std::array<BinaryEntry, 7> binary_op_funcs;
extern const std::array<UnaryEntry, 3> unary_op_funcs;
extern const std::array<EndingEntry, 7> calc_to_display_ops;

// Computes one request and writes the outcome into the calculator's fields, then requests
// a refresh. Failures of the computation become error texts; only the formatting of a
// final numeric result can throw.
void operation_callback(const Payload& payload, Calculator& calculator);

}  // namespace calc
