// SPDX-License-Identifier: GPL-3.0-or-later
#include "numbers/payload.h"

#include <utility>

namespace calc {

// Builds the request records, one factory for each kind. Each starts from a record with all fields
// empty, sets the type text and moves its arguments into the fields of that kind, so large
// integers and long expressions are not copied again.
Payload Payload::binary(Number op1, std::string op, Number op2, std::string expression) {
    Payload p;
    p.type = "binary";
    p.op1 = std::move(op1);
    p.op = std::move(op);
    p.op2 = std::move(op2);
    p.expression = std::move(expression);
    return p;
}

Payload Payload::unary(Number op1, std::string op, std::string expression) {
    Payload p;
    p.type = "unary";
    p.op1 = std::move(op1);
    p.op = std::move(op);
    p.expression = std::move(expression);
    return p;
}

// The operands go into o1 and o2, so op1 and op2 stay empty here.
Payload Payload::binary_unary_combined(Number o1, std::string op, Number o2, std::string opn, std::string expression) {
    Payload p;
    p.type = "binary_unary_combined";
    p.o1 = std::move(o1);
    p.op = std::move(op);
    p.o2 = std::move(o2);
    p.opn = std::move(opn);
    p.expression = std::move(expression);
    return p;
}

Payload Payload::final_value(Number value, std::string expression) {
    Payload p;
    p.type = "final_value";
    p.value = std::move(value);
    p.expression = std::move(expression);
    return p;
}

}  // namespace calc
