// SPDX-License-Identifier: GPL-3.0-or-later
// Reading numbers from text and writing them for the display. Nothing here reads the locale.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "numbers/number.h"

namespace calc {

// An ASCII digit, whatever the locale says.
constexpr bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The value of an operand text: "" is the integer 0; a text that is not of the number form
// ([-]digits[.digits][e(+|-)digits]) is absent. Whole values become integers, others doubles.
// Throws UnexpectedError for a value of 2^1024 - 2^970 or more in magnitude.
std::optional<Number> to_number(std::string_view text);

// The display text of a Number. Throws UnexpectedError for an integer beyond the double
// range and for an infinite double.
std::string format_number_for_display(const Number& value);

// The shortest text that reads back as d: positional for decimal exponents -4..15,
// scientific otherwise ("1e-05", "1e+16"); "inf", "-inf", "nan".
std::string shortest_text(double d);

// The complex text: "2j", "(1-2j)", "(-0+2j)".
std::string complex_text(const Complex& c);

// d rounded to `places` decimal places on its exact value, ties to even.
double round_to_places(double d, int places);

}  // namespace calc
