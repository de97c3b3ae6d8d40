// SPDX-License-Identifier: GPL-3.0-or-later
// Typing, backspace, "CE", unknown keys and the failure handler.
#include <gtest/gtest.h>

#include "engine_session.h"
#include "numbers/text.h"

namespace calc {
namespace {

using testing::EngineSession;

// Keys are separated by spaces, but a run of digits such as "171" is still pressed digit by digit
// and gives one display for each.
struct Sequence {
    const char* keys;
    const char* displays;  // the display after each key, joined by " | "
};

// Each sequence gets its own session, so no operand, operator or result carries over into the next
// case.
void expect_displays(const std::vector<Sequence>& cases) {
    for (const Sequence& c : cases) {
        EngineSession s;
        EXPECT_EQ(s.type(c.keys), c.displays) << "keys: " << c.keys;
    }
}

// A lone 0 is replaced by the next digit ("0 7" shows 7), yet zeros after an operator or a sign
// stay in the text ("5+07", "-00"). Backspace takes an operator off as one unit, so "5mod" goes
// back to 5 in one press, and on a finished result it clears to 0. After "=", a digit or point
// starts a new number, whereas an operator continues from the result.
TEST(Entry, DigitsPointAndBackspace) {
    expect_displays({
        {"0 0", "0 | 0"},
        {"0 7", "0 | 7"},
        {"0 . 0 5", "0 | 0. | 0.0 | 0.05"},
        {". .", "0. | 0."},
        {"1 . 5 . 2", "1 | 1. | 1.5 | 1.5 | 1.52"},
        {"5 + 0 7", "5 | 5+ | 5+0 | 5+07"},
        {"- 0 0", "- | -0 | -00"},
        {"- .", "- | -0."},
        {"1 2 ⌫ ⌫", "1 | 12 | 1 | 0"},
        {"- ⌫", "- | 0"},
        {"⌫", "0"},
        {"5 mod ⌫ 7", "5 | 5mod | 5 | 57"},
        {"1 2 + ⌫ ⌫ ⌫", "1 | 12 | 12+ | 12 | 1 | 0"},
        {"5 + 3 ⌫ ⌫", "5 | 5+ | 5+3 | 5+ | 5"},
        {"5 + 0 7 ⌫ ⌫", "5 | 5+ | 5+0 | 5+07 | 5+0 | 5+"},
        {"5 xⁿ ⌫", "5 | 5xⁿ | 5"},
        {"2 + 3 = ⌫", "2 | 2+ | 2+3 | 5 | 0"},
        {"1 2 × 3 = 7", "1 | 12 | 12× | 12×3 | 36 | 7"},
        {"1 2 × 3 = .", "1 | 12 | 12× | 12×3 | 36 | 0."},
        {"1 2 × 3 + ⌫", "1 | 12 | 12× | 12×3 | 36+ | 36"},
        {"7 8 CE", "7 | 78 | 0"},
        {"1 + 2 CE 3", "1 | 1+ | 1+2 | 0 | 3"},
    });
}

TEST(Entry, FieldsAfterTyping) {
    EngineSession s;
    Calculator& c = s.calculator();
    s.type("0 7");
    EXPECT_EQ(c.current_input, "7");
    EXPECT_EQ(c.expression_string, "7");

    // The reference is fetched again after each restart instead of reusing the one taken before
    // it.
    s.restart();
    Calculator& d = s.calculator();
    s.type("5 + 0 7");
    // The operand drops its leading zero while the expression keeps it, so the two fields differ
    // on purpose: "7" against "5+07".
    EXPECT_EQ(d.current_input, "7");
    EXPECT_EQ(d.expression_string, "5+07");
    EXPECT_FALSE(d.waiting_for_operand2);

    s.restart();
    Calculator& e = s.calculator();
    s.type("5 mod ⌫");
    // Must hold before the dereference on the next line.
    ASSERT_TRUE(e.operand1.has_value());
    EXPECT_EQ(format_number_for_display(*e.operand1), "5");
    EXPECT_FALSE(e.pending_operator.has_value());
    EXPECT_FALSE(e.waiting_for_operand2);

    s.restart();
    Calculator& f = s.calculator();
    // Removing the last digit of the second operand leaves the operator pending with an empty
    // input, but does not set waiting_for_operand2 again.
    s.type("5 + 3 ⌫");
    EXPECT_EQ(f.pending_operator, "+");
    EXPECT_FALSE(f.waiting_for_operand2);
    EXPECT_EQ(f.current_input, "");
}

// The second 0 leaves the text as it was, so no timer may start. The count is read after type(),
// when the refresh for the first 0 has already run.
TEST(Entry, ASecondZeroRequestsNoRefresh) {
    EngineSession s;
    s.type("0");
    const int starts = s.display().timer_starts;
    s.press("0");
    EXPECT_FALSE(s.calculator()._update_job);
    EXPECT_EQ(s.display().timer_starts, starts);
    EXPECT_EQ(s.shown(), "0");
}

TEST(Entry, ThirtyDigitsAreKeptAndTheDisplayShowsTheirTail) {
    EngineSession s;
    const std::string digits = "123456789012345678901234567890";
    s.type(digits);
    EXPECT_EQ(s.calculator().current_input, digits);
    // With a capacity of 20, three places go to the dots and 17 to the tail: 30 digits less the
    // first 13.
    EXPECT_EQ(s.shown(), "..." + digits.substr(13));
}

TEST(Entry, ClearResetsEveryStateFieldButTheCapacity) {
    EngineSession s;
    Calculator& c = s.calculator();
    s.type("1 2 × 3 + 4");
    // 33 differs from the starting capacity of 20, so a reset that also touched the capacity would
    // show.
    c.calculated_max_len = 33;
    s.press("CE");
    std::string why;
    EXPECT_TRUE(testing::has_initial_state(c, why)) << "not reset:" << why;
    EXPECT_EQ(c.calculated_max_len, 33);
    EXPECT_EQ(s.shown(), "0");
}

TEST(Entry, UnknownKeyValuesDoNothing) {
    EngineSession s;
    Calculator& c = s.calculator();
    s.type("1 2 +");
    const int starts = s.display().timer_starts;
    // The list holds near misses: a digit with a space after it, a key with a line break, and
    // names or notations that resemble real keys. The half-typed "12+" must survive each of them.
    for (const char* value : {"?", "", "x", "Enter", "plus", "**", "1 ", "sqrt", "<KP_Add>", "×\n"}) {
        c.click(value);
        EXPECT_FALSE(c._update_job) << value;
        EXPECT_EQ(s.display().timer_starts, starts) << value;
        EXPECT_EQ(c.expression_string, "12+");
        EXPECT_EQ(c.current_input, "");
        EXPECT_TRUE(c.waiting_for_operand2);
    }
}

// 170! is the largest factorial a double can hold, so 171 is the smallest input that fails here.
// The state is reset at once, but "Error: UI" stays visible because no refresh is left pending to
// overwrite it. The next key then works on the reset state, which is why "+" shows "0+".
TEST(Failure, OneLineThenErrorUIStaysUntilTheNextKey) {
    EngineSession s;
    Calculator& c = s.calculator();
    s.type("1 7 1");
    s.press("x!");
    EXPECT_EQ(s.display().diagnostics, "Error during click handling for 'x!': integer too large to convert to float\n");
    EXPECT_EQ(s.display().writes.back(), "Error: UI");
    EXPECT_FALSE(c._update_job);
    EXPECT_FALSE(s.display().timer_running);
    std::string why;
    EXPECT_TRUE(testing::has_initial_state(c, why)) << "not reset:" << why;
    EXPECT_EQ(s.shown(), "Error: UI");
    EXPECT_EQ(s.type("7 +"), "7 | 7+");

    s.restart();
    EXPECT_EQ(s.type("171 x! +"), "1 | 17 | 171 | Error: UI | 0+");
    EXPECT_EQ(s.display().diagnostics, "Error during click handling for 'x!': integer too large to convert to float\n");
}

TEST(Failure, ATypedNumberBeyondTheDoubleRangeFailsEveryOperatorKey) {
    for (const char* key : {"+", "-", "×", "÷", "mod", "xⁿ", "ⁿ√", "=", "x²", "√", "x!"}) {
        EngineSession s;
        Calculator& c = s.calculator();
        // 309 nines are just under 10^309, above the double maximum of about 1.8 × 10^308. The
        // fields are set directly to spare 309 key presses, and both are set because typing a
        // number fills both.
        c.current_input = c.expression_string = std::string(309, '9');
        s.press(key);
        EXPECT_EQ(s.display().diagnostics,
                  std::string("Error during click handling for '") + key + "': number too large to convert to float\n");
        EXPECT_EQ(s.shown(), "Error: UI") << key;
        EXPECT_EQ(c.current_input, "");
    }
}

}  // namespace
}  // namespace calc
