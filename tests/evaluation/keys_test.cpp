// SPDX-License-Identifier: GPL-3.0-or-later
// Key sequences and the displays they show, through the engine and the real dispatcher.
#include <gtest/gtest.h>

#include "numbers/text.h"
#include "wide_session.h"

namespace calc {
namespace {

using testing::EngineSession;
using testing::expect_displays;
using testing::kWideCapacity;

// The tests compare these texts with the display character for character, so a change of wording
// in the engine must be repeated here. Some rows append typed keys to them, as in kDivZero + "3".
const std::string kDivZero = "Error- divide by zero.";
const std::string kNegative = "Error- negative number.";
const std::string kFactorial = "Error: Factorial requires a non-negative integer";
// Shown when an operator key such as "+" closes a step whose exact integer is beyond a double. The
// same number closed with "=" ends in "Error: UI" instead, as FailuresThatLeaveTheKeyHandlers
// checks.
const std::string kTooLarge = "Error: Unexpected error in operation_callback (integer too large to convert to float)";
// The square root of -8 taken as a power. The exact real part is 0; the 1.7e-16 is floating-point
// residue, so this text depends on the exact rounding of the complex power.
const std::string kComplex = "(1.7319121124709868e-16+2.8284271247461903j)";

// An operator key first evaluates the pending operation, with no precedence: "2 + 3 × 4" becomes
// 5×4 and gives 20. For ⁿ√ the left operand is the index, so 3 ⁿ√ 8 is 2.
TEST(Keys, ChainsEvaluateLeftToRight) {
    // Multi-digit numbers are typed digit by digit, hence a display for each. In the 3^40 row the
    // display is rounded to 12157665459056928768, whose remainder by 7 is 6; the expected 4 is
    // that of the exact 12157665459056928801, so the chain must not recompute from the shown text.
    expect_displays({
        {"1 2 × 3 + 4 =", "1 | 12 | 12× | 12×3 | 36+ | 36+4 | 40"},
        {"2 + 3 × 4 =", "2 | 2+ | 2+3 | 5× | 5×4 | 20"},
        {"2 xⁿ 3 ⁿ√", "2 | 2xⁿ | 2xⁿ3 | 8ⁿ√"},
        {"2 + 3 xⁿ 2 =", "2 | 2+ | 2+3 | 5xⁿ | 5xⁿ2 | 25"},
        {"3 ⁿ√ 8 -", "3 | 3ⁿ√ | 3ⁿ√8 | 2-"},
        {"6 ÷ 3 +", "6 | 6÷ | 6÷3 | 2+"},
        {"2 xⁿ 10 =", "2 | 2xⁿ | 2xⁿ1 | 2xⁿ10 | 1024"},
        {"3 ⁿ√ 8 =", "3 | 3ⁿ√ | 3ⁿ√8 | 2"},
        {"- 7 mod 3 =", "- | -7 | -7mod | -7mod3 | -1"},
        {"3 xⁿ 40 mod 7 =", "3 | 3xⁿ | 3xⁿ4 | 3xⁿ40 | 12157665459056928768mod | 12157665459056928768mod7 | 4"},
        {"9 ⁿ√ =", "9 | 9ⁿ√ | 1.27651800700924"},
        {"3 ⁿ√ 125 =", "3 | 3ⁿ√ | 3ⁿ√1 | 3ⁿ√12 | 3ⁿ√125 | 5"},
        {"0.1 + 0.2 =", "0 | 0. | 0.1 | 0.1+ | 0.1+0 | 0.1+0. | 0.1+0.2 | 0.30000000000000004"},
    });
}

// "-" starts a negative number on a fresh display, but after an operator it replaces that
// operator, so "5 + - 3" is 5-3. Erasing the operator with ⌫ leaves "5" on view but no longer as
// an operand: the following "- 3 =" counts from 0 and gives -3.
TEST(Keys, TheMinusSignAndOperatorReplacement) {
    expect_displays({
        {"- 5 + 3 =", "- | -5 | -5+ | -5+3 | -2"},
        {"5 + - 3 =", "5 | 5+ | 5- | 5-3 | 2"},
        {"- ×", "- | 0"},
        {"- -", "- | -"},
        {"- =", "- | 0"},
        {"- 0 =", "- | -0 | 0"},
        {"5 + × ÷", "5 | 5+ | 5× | 5÷"},
        {"5 xⁿ +", "5 | 5xⁿ | 5+"},
        {"8 ⁿ√ xⁿ", "8 | 8ⁿ√ | 8xⁿ"},
        {"5 - mod", "5 | 5- | 5mod"},
        {"2 + 3 = -", "2 | 2+ | 2+3 | 5 | 5-"},
        {"2 + 3 = ×", "2 | 2+ | 2+3 | 5 | 5×"},
        {"5 + ⌫ - 3 =", "5 | 5+ | 5 | 5- | 5-3 | -3"},
    });
}

// With an operator but no second operand, "=" uses the first one twice: "5 × =" is 25. If a second
// operand was typed and then erased, it counts as 0, so "5 + 3 ⌫ =" is 5 and not 10. A repeated
// "=" does not repeat the operation.
TEST(Keys, EqualsInEveryState) {
    expect_displays({
        {"=", "0"},
        {"CE =", "0 | 0"},
        {"7 =", "7 | 7"},
        {"3.50 =", "3 | 3. | 3.5 | 3.50 | 3.5"},
        {"0.50 =", "0 | 0. | 0.5 | 0.50 | 0.5"},
        {"5 × =", "5 | 5× | 25"},
        {"5 - =", "5 | 5- | 0"},
        {"5 ÷ =", "5 | 5÷ | 1"},
        {"5 + =", "5 | 5+ | 10"},
        {"5 + 3 = =", "5 | 5+ | 5+3 | 8 | 8"},
        {"5 + 3 ⌫ =", "5 | 5+ | 5+3 | 5+ | 5"},
        {"5 + 3 ⌫ ×", "5 | 5+ | 5+3 | 5+ | 5×"},
        {"5 + ⌫ ×", "5 | 5+ | 5 | 0×"},
        {"5 + ⌫ 3 =", "5 | 5+ | 5 | 53 | 3"},
        {"+", "0+"},
        {"× 4 =", "0× | 0×4 | 0"},
        {"3.50 +", "3 | 3. | 3.5 | 3.50 | 3.5+"},
        {"0.00001 +", "0 | 0. | 0.0 | 0.00 | 0.000 | 0.0000 | 0.00001 | 1e-05+"},
    });
    // Near 2^29 doubles lie 2^-23 apart, so the fraction .1 is held as about .10000002384, and ten
    // decimals of it show. At 2^19 the spacing is 2^-33 and the error vanishes at that length.
    expect_displays(
        {
            {"536870912.1 =", "536870912.1000000238"},
            {"524288.1 =", "524288.1"},
            {"0.1234567890123456789 +", "0.12345678901234568+"},
        },
        true);
}

// After "=" fails, the next operator works on 0 and a digit replaces the message. After an
// operator key fails, that operator stays pending without a first operand: digits are appended to
// the message, and "5 ÷ 0 + 3 =" gives just 3.
TEST(Keys, ErrorTextsAndTheKeysAfterThem) {
    // The rows around 2^1048576 mark the size limit: that power still serves as a first operand,
    // but adding 2 to it or doubling it is refused. "2 xⁿ 524288 × =" squares its operand and so
    // reaches exactly 2^1048576.
    expect_displays(
        {
            {"5 ÷ 0 =", kDivZero},
            {"5 ÷ 0 = +", "0+"},
            {"5 ÷ 0 = -", "0-"},
            {"5 ÷ 0 = 3", "3"},
            {"5 ÷ 0 +", kDivZero},
            {"5 ÷ 0 + 3", kDivZero + "3"},
            {"5 ÷ 0 + 3 =", "3"},
            {"5 ÷ 0 + ×", "0×"},
            {"5 ÷ 0 + -", "0-"},
            {"5 ÷ 0 + =", "0"},
            {"5 mod 0 =", kDivZero},
            {"- 9 √", kNegative},
            {"- 9 √ -", kNegative + "-"},
            {"- 9 √ - 4", kNegative + "-4"},
            {"- 9 √ - 4 +", "-4+"},
            {"- 3 xⁿ =", "Error- negative exponent."},
            {"0 ⁿ√ 5 =", "Error- negative exponent."},
            {"10 xⁿ 400 +", kTooLarge},
            {"10 xⁿ 400 + ×", kTooLarge + "×"},
            {"1.5 xⁿ 2000 =", "Error: Unexpected error in operation_callback (numerical result out of range)"},
            {"2 xⁿ 1048700 =", "Error: Unexpected error in operation_callback (result too large)"},
            {"99999999 x!", "Error: Unexpected error in operation_callback (result too large)"},
            {"2 xⁿ 1048576 × 2 =", "Error: Unexpected error in operation_callback (result too large)"},
            {"2 xⁿ 1048576 + 2 =", "Error: Unexpected error in operation_callback (result too large)"},
            {"2 xⁿ 1048576 × =", "Error: Unexpected error in operation_callback (result too large)"},
            {"2 xⁿ 1048576 × 2 +", "Error: Unexpected error in operation_callback (result too large)"},
            {"2 xⁿ 1048575 × 2 =", "Error: UI"},  // 2^1048576 is made, but has no display text
            {"2 xⁿ 524288 × =", "Error: UI"},
        },
        true);
}

// With an operation pending, the unary key acts on the second operand and the whole is then
// evaluated: "2 + 3 x²" is 2+9 = 11, and a second x² squares that to 121. Without a second
// operand, as in "5 + √", the display stays as it is.
TEST(Keys, UnaryKeys) {
    // A failed x! differs from a failed "=": the next digit is appended to its message instead of
    // replacing it, yet only the digit counts, so "2.5 x! 4 =" gives 4.
    expect_displays(
        {
            {"9 √", "9 | 3"},
            {"2 + 3 x²", "2 | 2+ | 2+3 | 11"},
            {"2 + 9 √", "2 | 2+ | 2+9 | 5"},
            {"- 3 x²", "- | -3 | 9"},
            {"- √", "- | 0"},
            {"5 x!", "5 | 120"},
            {"2.5 x!", "2 | 2. | 2.5 | " + kFactorial},
            {"- 3 x!", "- | -3 | " + kFactorial},
            {"2.5 x! 4", "2 | 2. | 2.5 | " + kFactorial + " | " + kFactorial + "4"},
            {"2.5 x! 4 =", "2 | 2. | 2.5 | " + kFactorial + " | " + kFactorial + "4 | 4"},
            {"2.5 x! 4 +", "2 | 2. | 2.5 | " + kFactorial + " | " + kFactorial + "4 | 4+"},
            {"5 + √", "5 | 5+ | 5+"},
            {"√", "0"},
            {"x! x²", "0 | 0"},
            {"3 x! x!", "3 | 6 | 720"},
            {"2 + 3 x² x²", "2 | 2+ | 2+3 | 11 | 121"},
            {"5 ÷ 0 = x!", "5 | 5÷ | 5÷0 | " + kDivZero + " | 1"},
            {"5 ÷ 0 = √", "5 | 5÷ | 5÷0 | " + kDivZero + " | 0"},
            {"5 ÷ 0 = x²", "5 | 5÷ | 5÷0 | " + kDivZero + " | 0"},
            {"2 ÷ 0 x²", "2 | 2÷ | 2÷0 | " + kDivZero},
            {"2 + 2.5 x!", "2 | 2+ | 2+2 | 2+2. | 2+2.5 | " + kFactorial},
            {"3.50 x²", "3 | 3. | 3.5 | 3.50 | 12.25"},
            {"2 + 3.50 x²", "2 | 2+ | 2+3 | 2+3. | 2+3.5 | 2+3.50 | 14.25"},
            {"2 + 3 x² =", "2 | 2+ | 2+3 | 11 | 11"},
            {"2 + 3 x² × 2 =", "2 | 2+ | 2+3 | 11 | 11× | 11×2 | 22"},
            {"5 + ⌫ 4 √", "5 | 5+ | 5 | 54 | 2"},
            {"5 ÷ 0 + 9 √", "5 | 5÷ | 5÷0 | " + kDivZero + " | " + kDivZero + "9 | 3"},
            {"5 ÷ 0 + 2.5 x! -", "5 | 5÷ | 5÷0 | " + kDivZero + " | " + kDivZero + "2 | " + kDivZero + "2. | " +
                                     kDivZero + "2.5 | " + kFactorial + " | 0-"},
            {"2.5 x! -", "2 | 2. | 2.5 | " + kFactorial + " | " + kFactorial + "-"},
            {"2 ⁿ√ 9 x²", "2 | 2ⁿ√ | 2ⁿ√9 | 9"},
            {"√ 9 ⌫", "0 | 9 | 0"},
        },
        false);
}

// Once "=" shows a complex number, operators, "=" and unary keys leave it standing, while a digit
// starts afresh and ⌫ gives 0. Inside a chain it still works as a first operand: adding 2 swallows
// the tiny real part and gives 2+2.83j.
TEST(Keys, ComplexResultsAndTheKeysThatThenDoNothing) {
    expect_displays(
        {
            {"- 8 xⁿ 0.5 =", kComplex},
            {"- 8 xⁿ 0.5 = +", kComplex},
            {"- 8 xⁿ 0.5 = ×", kComplex},
            {"- 8 xⁿ 0.5 = =", kComplex},
            {"- 8 xⁿ 0.5 = √", kComplex},
            {"- 8 xⁿ 0.5 = x!", kComplex},
            {"- 8 xⁿ 0.5 = 7", "7"},
            {"- 8 xⁿ 0.5 = ⌫", "0"},
            {"- 8 xⁿ 0.5 + 2 =", "(2+2.8284271247461903j)"},
            {"- 4 xⁿ 0.5 x² =", "(1.0000000000000002+1j)"},
            {"- 8 xⁿ 0.5 xⁿ =", "Error: Unexpected error in operation_callback (complex numbers cannot be ordered)"},
        },
        true);
}

// The display can't tell an exact integer from a double or show whether an operand is stored, so
// the fields are read directly. The rows on chaining and on keys after errors rest on these
// states.
TEST(Keys, ChainStateFields) {
    EngineSession s(kWideCapacity);
    Calculator& c = s.calculator();
    s.type("12 × 3 +");
    // ASSERT stops the test here if the optional is empty, before the next line dereferences it.
    // std::get also throws if the value is not held as an Integer.
    ASSERT_TRUE(c.operand1.has_value());
    EXPECT_EQ(std::get<Integer>(*c.operand1), 36);
    EXPECT_EQ(c.pending_operator, "+");
    EXPECT_TRUE(c.waiting_for_operand2);
    // A chained operator leaves a running result, not a final one; only the "=" below sets this
    // flag and clears the operand and operator.
    EXPECT_FALSE(c.result_displayed);
    s.type("4 =");
    EXPECT_FALSE(c.operand1.has_value());
    EXPECT_FALSE(c.pending_operator.has_value());
    EXPECT_TRUE(c.result_displayed);
    EXPECT_EQ(c.current_input, "40");

    s.restart();
    Calculator& d = s.calculator();
    s.type("6 ÷ 3 +");
    ASSERT_TRUE(d.operand1.has_value());
    EXPECT_TRUE(std::holds_alternative<double>(*d.operand1)) << "6 ÷ 3 stays the double 2.0";

    s.restart();
    Calculator& e = s.calculator();
    s.type("7 ÷ 0 +");
    // No operand is stored after the failed division though "+" is pending, which is why "5 ÷ 0 +
    // 3 =" shows 3.
    EXPECT_FALSE(e.operand1.has_value());
    EXPECT_EQ(e.pending_operator, "+");
    EXPECT_TRUE(e.waiting_for_operand2);
    EXPECT_FALSE(e.result_displayed);

    s.restart();
    Calculator& f = s.calculator();
    s.type("10 xⁿ 400 +");
    ASSERT_TRUE(f.operand1.has_value());
    Integer big;
    // GMP builds the expected value because 10^400 is beyond a double's range of about 1.8e308.
    mpz_ui_pow_ui(big.get_mpz_t(), 10, 400);
    EXPECT_EQ(std::get<Integer>(*f.operand1), big) << "the chain keeps the exact 10^400";
    EXPECT_EQ(f.pending_operator, "+");
}

// These results can be computed but not displayed: 171! is about 1.2e309, and 10^300 ÷ 10^-10
// overflows to infinity. The failure is written to the diagnostics, the display shows "Error: UI"
// and the calculator is reset.
TEST(Keys, FailuresThatLeaveTheKeyHandlers) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"10 xⁿ 400 =", "Error during click handling for '=': integer too large to convert to float\n"},
        {"171 x!", "Error during click handling for 'x!': integer too large to convert to float\n"},
        {"2 + 171 x!", "Error during click handling for 'x!': integer too large to convert to float\n"},
        {"1" + std::string(300, '0') + " ÷ 0.0000000001 =",
         "Error during click handling for '=': cannot display an infinite number\n"},
        {"10 xⁿ 400 + 1 x²", "Error during click handling for 'x²': integer too large to convert to float\n"},
    };
    for (const auto& [keys, line] : cases) {
        EngineSession s(kWideCapacity);
        const std::string shown = testing::last_display(s.type(keys));
        EXPECT_EQ(s.display().diagnostics, line) << keys;
        EXPECT_EQ(shown, "Error: UI") << keys;
        std::string why;
        EXPECT_TRUE(testing::has_initial_state(s.calculator(), why)) << keys << ", not reset:" << why;
        // Typed in the same session, to show that the calculator still works after the reset.
        EXPECT_EQ(s.type("7 + 1 ="), "7 | 7+ | 7+1 | 8");
    }
}

// 170! is about 7.26e306, the largest factorial that fits a double, so it is the last one before
// the failure tested with 171.
TEST(Keys, LargestDisplayableResults) {
    EngineSession s(kWideCapacity);
    s.type("170 x!");
    const std::string& shown = s.calculator().current_input;
    EXPECT_EQ(shown.size(), 307U);
    EXPECT_EQ(shown.substr(0, 6), "725741");
    // current_input keeps the whole number while the display shows its end: three places go to the
    // dots, so a limit of 20 would leave the last 17 digits.
    EXPECT_EQ(s.shown(),
              "..." + shown.substr(shown.size() - static_cast<std::size_t>(s.calculator().calculated_max_len - 3)));
}

}  // namespace
}  // namespace calc
