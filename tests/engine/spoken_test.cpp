// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/spoken.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace calc {
namespace {

// The same sign is read by its place: "-" is an operator or sign in "7-9" and "-2", part of the
// exponent in "1e-05", a colon in "Error- divide by zero." and a space in "non-negative".
TEST(Spoken, TextsAsWords) {
    struct Row {
        const char* text;
        const char* words;
    };
    const std::vector<Row> rows = {
        {"0", "0"},
        {"7-9", "7 minus 9"},
        {"-", "minus"},
        {"-2", "minus 2"},
        {"-2-3", "minus 2 minus 3"},
        {"12+", "12 plus"},
        {"12\u00d7", "12 times"},
        {"12\u00d73", "12 times 3"},
        {"8\u00f7", "8 divided by"},
        {"7mod", "7 mod"},
        {"7mod2", "7 mod 2"},
        {"2x\u207f", "2 to the power"},
        {"2x\u207f70", "2 to the power 70"},
        {"3\u207f\u221a8", "3rd root of 8"},
        {"1\u207f\u221a", "1st root of"},
        {"2\u207f\u221a9", "2nd root of 9"},
        {"11\u207f\u221a9", "11th root of 9"},
        {"22\u207f\u221a9", "22nd root of 9"},
        {"2.5\u207f\u221a8", "root of degree 2.5 of 8"},
        {"1.", "1 point"},
        {".", "point"},
        {".5", "point 5"},
        {"1.5", "1.5"},
        {"12+1.", "12 plus 1 point"},
        {"1e-05", "1 times 10 to the minus 5"},
        {"1.5e+300", "1.5 times 10 to the 300"},
        {"2e+16-1", "2 times 10 to the 16 minus 1"},
        {"(1.7319121124709868e-16+2.8284271247461903j)",
         "1.7319121124709868 times 10 to the minus 16, plus 2.8284271247461903 j"},
        {"(1-2j)", "1, minus 2 j"},
        {"2j", "2 j"},
        {"(nan+nanj)", "not a number, plus not a number j"},
        {"inf", "infinity"},
        {"-inf", "minus infinity"},
        {"nan", "not a number"},
        {"Error- divide by zero.", "Error: divide by zero"},
        {"Error- negative number.", "Error: negative number"},
        {"Error- negative exponent.", "Error: negative exponent"},
        {"Error- divide by zero.12", "Error: divide by zero, 12"},
        {"Error: Factorial requires a non-negative integer", "Error: Factorial requires a non negative integer"},
        {"Error: Factorial requires a non-negative integer5.",
         "Error: Factorial requires a non negative integer, 5 point"},
        {"Error: Unexpected error in operation_callback (result too large)",
         "Error: Unexpected error in operation callback, result too large"},
        {"Error: Unexpected error in operation_callback (a complex quotient cannot be truncated)7",
         "Error: Unexpected error in operation callback, a complex quotient cannot be truncated, 7"},
        {"Error: Unknown binary operator '\u00d7'", "Error: Unknown binary operator times"},
        {"Error: Unknown operator (binary: '-', unary: 'x!')", "Error: Unknown operator, binary: minus, unary: x!"},
        {"Error: UI", "Error: the key failed"},
    };
    // The text doubles as the failure label, since the rows have no names.
    for (const Row& row : rows) EXPECT_EQ(spoken_text(row.text), row.words) << row.text;
}

// A thousand digits are far beyond what a double can hold, so the words must come from the
// characters and not from a converted number. The "-" between the two runs must still be found and
// read as an operator.
TEST(Spoken, ALongNumberKeepsEveryDigit) {
    const std::string digits(1000, '7');
    EXPECT_EQ(spoken_text(digits + "-" + digits), digits + " minus " + digits);
}

}  // namespace
}  // namespace calc
