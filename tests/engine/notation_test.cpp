// SPDX-License-Identifier: GPL-3.0-or-later
// Display notation to calculation notation, and the key vocabulary it shares with the
// engine, the dispatcher and the keypad.
#include <gtest/gtest.h>

#include <set>

#include "engine/notation.h"
#include "engine/vocabulary.h"

namespace calc {
namespace {

// A root is rewritten as a call when a number follows the sign directly. In "√-4" a minus comes
// first, and in "9+16√" nothing follows, so both keep their √. A binary root still without its
// right operand becomes the operator "^√".
TEST(Notation, ExpressionsOfEveryKind) {
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"12×3+", "12*3+"},
        {"12÷4-", "12/4-"},
        {"7mod2×", "7%2*"},
        {"2xⁿ3÷", "2x^3/"},
        {"2+3xⁿ", "2+3x^"},
        {"9-8ⁿ√", "9-8^√"},
        {"3ⁿ√8+", "sqrt(3, 8)+"},
        {"3ⁿ√8=", "sqrt(3, 8)="},
        {"1.5ⁿ√2.25=", "sqrt(1.5, 2.25)="},
        {"4mod3=", "4%3="},
        {"0=", "0="},
        {"√9", "sqrt(9)"},
        {"√0.25", "sqrt(0.25)"},
        {"√-4", "√-4"},
        {"5x²", "5x^2"},
        {"7x!", "7x!"},
        {"9+16√", "9+16√"},
        {"2×3x²", "2*3x^2"},
    };
    for (const auto& [display, calc] : cases) EXPECT_EQ(convert_display_to_calc(display), calc) << display;
}

// A number here is digits with an optional point and more digits, without sign or exponent. That
// is why "1e-05ⁿ√8=" takes just "05" as the degree and "1.2.3ⁿ√4" takes "2.3". Matching runs from
// left to right and uses each number once: in "1ⁿ√2ⁿ√3" the 2 belongs to the first root, so the
// second becomes "^" followed by sqrt(3).
TEST(Notation, EdgesOfTheNumberMatching) {
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"", ""},
        {"36+", "36+"},
        {"1e-05+", "1e-05+"},
        {"12.5ⁿ√8", "sqrt(12.5, 8)"},
        {"2+3.ⁿ√", "2+3.^√"},
        {"3.ⁿ√8", "sqrt(3., 8)"},
        {"1ⁿ√2ⁿ√3", "sqrt(1, 2)^sqrt(3)"},
        {"1ⁿ√2ⁿ√3ⁿ√4", "sqrt(1, 2)^√sqrt(3, 4)"},
        {"ⁿ√", "^√"},
        {"5ⁿ√", "5^√"},
        {"ⁿ√5", "^sqrt(5)"},
        {"√", "√"},
        {"√√4", "√sqrt(4)"},
        {"√1e-05", "sqrt(1)e-05"},
        {"-3ⁿ√8=", "-sqrt(3, 8)="},
        {"1e-05ⁿ√8=", "1e-sqrt(05, 8)="},
        {"nanⁿ√8=", "nan^sqrt(8)="},
        {"1.2.3ⁿ√4", "1.sqrt(2.3, 4)"},
        {"mod mod", "% %"},
        {"(1.7319121124709868e-16+2.8284271247461903j)×", "(1.7319121124709868e-16+2.8284271247461903j)*"},
    };
    for (const auto& [display, calc] : cases) EXPECT_EQ(convert_display_to_calc(display), calc) << display;
}

TEST(Notation, EveryOperatorKeyConvertsToItsCalculationNotationAloneAndAtTheEnd) {
    int operators = 0;
    for (const keys::Key& k : keys::vocabulary) {
        if (k.kind != keys::Kind::binary && k.kind != keys::Kind::unary) continue;
        ++operators;
        const std::string key(k.value);
        EXPECT_EQ(convert_display_to_calc(key), k.calc) << key;
        if (k.kind == keys::Kind::binary) {
            // The texts before the key include a complete root, a complex result and an error
            // message, since none of these may change how the operator at the end is converted.
            for (const char* before : {"12", "3.5", "2ⁿ√9", "√4", "(1-2j)", "Error- divide by zero."}) {
                const std::string converted = convert_display_to_calc(before + key);
                EXPECT_TRUE(converted.ends_with(k.calc)) << before << key << " gives " << converted;
            }
        }
    }
    // Seven binary and three unary keys. Without this count the loop could skip every key and
    // still pass.
    EXPECT_EQ(operators, 10);
}

TEST(Vocabulary, KeysAreUniqueAndBinaryOperatorsComeInTheirOrder) {
    std::set<std::string_view> values;
    std::set<std::string_view> names;
    std::string binary;
    for (const keys::Key& k : keys::vocabulary) {
        // insert() reports false for a value already in the set, so a repeated key or name fails
        // at its second occurrence.
        EXPECT_TRUE(values.insert(k.value).second) << k.value;
        EXPECT_TRUE(names.insert(k.name).second) << k.name;
        // Operators must have a calculation notation, and entry and control keys must have none.
        EXPECT_EQ(k.calc.empty(), k.kind == keys::Kind::entry || k.kind == keys::Kind::control) << k.value;
        if (k.kind == keys::Kind::binary) binary += std::string(k.value) + " ";
    }
    EXPECT_EQ(binary, "+ - × ÷ mod xⁿ ⁿ√ ");
    EXPECT_EQ(keys::find("?"), nullptr);
    EXPECT_EQ(keys::find("x"), nullptr);
    ASSERT_NE(keys::find("⌫"), nullptr);
    EXPECT_EQ(keys::find("⌫")->kind, keys::Kind::control);
    EXPECT_EQ(keys::find(".")->kind, keys::Kind::entry);
}

}  // namespace
}  // namespace calc
