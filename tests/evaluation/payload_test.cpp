// SPDX-License-Identifier: GPL-3.0-or-later
// The requests that key presses send, recorded on their way to the dispatcher.
#include <gtest/gtest.h>

#include "../support/number_matchers.h"
#include "evaluation/evaluation.h"
#include "wide_session.h"

namespace calc {
namespace {

using testing::describe;

// Writes a request as one line, in fixed order and without the unset fields, so comparing lines
// also proves that no unexpected field was filled. It overloads the imported describe, which the
// lambda below calls for a Number.
std::string describe(const Payload& p) {
    std::string out = p.type.value_or("<no type>");
    const auto number = [&](const char* name, const std::optional<Number>& n) {
        if (n) out += std::string(" ") + name + "=" + describe(*n);
    };
    const auto text = [&](const char* name, const std::optional<std::string>& t) {
        if (t) out += std::string(" ") + name + "=" + *t;
    };
    number("op1", p.op1);
    number("o1", p.o1);
    text("op", p.op);
    number("op2", p.op2);
    number("o2", p.o2);
    text("opn", p.opn);
    number("value", p.value);
    text("expression", p.expression);
    return out;
}

// Runs the keys on a calculator whose request handler records each request and then
// passes it on to the dispatcher.
std::vector<std::string> requests(const char* keys) {
    std::vector<std::string> seen;
    // The handler must exist before the session that owns the calculator, so it captures this
    // pointer by reference. It is null until set below, and no request may arrive before then.
    Calculator* calculator = nullptr;
    testing::EngineSession s(testing::kWideCapacity, [&](const Payload& p) {
        // Recorded before dispatch, so the line shows the request as it was sent.
        seen.push_back(describe(p));
        // Without this the calculator would get no result, and later requests would be wrong: in
        // "12 × 3 + 4 =" the second one needs op1=36 from the first.
        operation_callback(p, *calculator);
    });
    calculator = &s.calculator();
    s.type(keys);
    return seen;
}

// The expression largely follows the typed text while operands are parsed values: "3.50 x²" sends
// 3.5 with "3.50x^2". In a combined request, however, the text has 3.5 as well.
TEST(Payloads, FieldsOfEveryKind) {
    // An empty list means the keys send nothing, as when "√" has no second operand. In the last
    // row only the first "=" sends a request; the keys after the complex result add none.
    const std::vector<std::pair<const char*, std::vector<std::string>>> cases = {
        {"12 × 3 +", {"binary op1=int:12 op=× op2=int:3 expression=12*3+"}},
        {"12 × 3 + 4 =",
         {"binary op1=int:12 op=× op2=int:3 expression=12*3+", "binary op1=int:36 op=+ op2=int:4 expression=36+4="}},
        {"2 + 3 xⁿ", {"binary op1=int:2 op=+ op2=int:3 expression=2+3x^"}},
        {"3 ⁿ√ 8 +", {"binary op1=int:3 op=ⁿ√ op2=int:8 expression=sqrt(3, 8)+"}},
        {"7 mod 2 ×", {"binary op1=int:7 op=mod op2=int:2 expression=7%2*"}},
        {"5 xⁿ =", {"binary op1=int:5 op=xⁿ op2=int:5 expression=5x^="}},
        {"5 + 3 ⌫ =", {"binary op1=int:5 op=+ op2=int:0 expression=5+="}},
        {"9 x²", {"unary op1=int:9 op=x^2 expression=9x^2"}},
        {"9 √", {"unary op1=int:9 op=√ expression=sqrt(9)"}},
        {"9 x!", {"unary op1=int:9 op=x! expression=9x!"}},
        {"3.50 x²", {"unary op1=double:3.5 op=x^2 expression=3.50x^2"}},
        {"- 4 √", {"unary op1=int:-4 op=√ expression=√-4"}},
        {"2 + 9 √", {"binary_unary_combined o1=int:2 op=+ o2=int:9 opn=√ expression=2+9√"}},
        {"2 + 3 x²", {"binary_unary_combined o1=int:2 op=+ o2=int:3 opn=x^2 expression=2+3x^2"}},
        {"2 × 3.50 x²", {"binary_unary_combined o1=int:2 op=× o2=double:3.5 opn=x^2 expression=2*3.5x^2"}},
        {"7 =", {"final_value value=int:7 expression=7="}},
        {"=", {"final_value value=int:0 expression=0="}},
        {"0.50 =", {"final_value value=double:0.5 expression=0.50="}},
        {"5. =", {"final_value value=int:5 expression=5.="}},
        {"5 + 3 = =", {"binary op1=int:5 op=+ op2=int:3 expression=5+3=", "final_value value=int:8 expression=8="}},
        {"2 + √", {}},
        {"- =", {}},
        {"5 + × -", {}},
        {"- 8 xⁿ 0.5 = = + √", {"binary op1=int:-8 op=xⁿ op2=double:0.5 expression=-8x^0.5="}},
    };
    // Whole lists are compared, so an extra, missing or reordered request fails too.
    for (const auto& [keys, expected] : cases) EXPECT_EQ(requests(keys), expected) << keys;
}

}  // namespace
}  // namespace calc
