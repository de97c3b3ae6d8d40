// SPDX-License-Identifier: GPL-3.0-or-later
// The request that the calculator sends when a computation is due.
#pragma once

#include <optional>
#include <string>

#include "numbers/number.h"

namespace calc {

// One record for all kinds; a field the kind does not use is absent, so the receiver
// can tell a missing field from a present one.
//   "binary":                op1, op (display notation), op2, expression
//   "unary":                 op1, op (calculation notation), expression
//   "binary_unary_combined": o1, op (display notation), o2, opn (calculation notation), expression
//   "final_value":           value, expression
struct Payload {
    std::optional<std::string> type;
    std::optional<Number> op1;
    std::optional<std::string> op;
    std::optional<Number> op2;
    std::optional<Number> o1;
    std::optional<Number> o2;
    std::optional<std::string> opn;
    std::optional<Number> value;
    std::optional<std::string> expression;

    static Payload binary(Number op1, std::string op, Number op2, std::string expression);
    static Payload unary(Number op1, std::string op, std::string expression);
    static Payload binary_unary_combined(Number o1, std::string op, Number o2, std::string opn, std::string expression);
    static Payload final_value(Number value, std::string expression);
};

}  // namespace calc
