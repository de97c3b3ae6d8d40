// SPDX-License-Identifier: GPL-3.0-or-later
// The calculator's eight arithmetic operations. Each runs its argument tests in order and
// throws DomainError (the text the user sees) or UnexpectedError.
#pragma once

#include "numbers/messages.h"
#include "numbers/number.h"

namespace calc::mathlib {

inline constexpr const char* kDivideByZero = messages::kDivideByZero;
inline constexpr const char* kNegativeNumber = messages::kNegativeNumber;
inline constexpr const char* kNegativeExponent = messages::kNegativeExponent;

Number add(const Number& a, const Number& b);
Number subtract(const Number& a, const Number& b);
Number multiply(const Number& a, const Number& b);
// The true quotient: a double, or a complex when an operand is complex.
Number divide(const Number& a, const Number& b);
// Remainder of truncating division: exact for two integers, a - b * trunc(a / b) otherwise.
Number modulo(const Number& a, const Number& b);
// n! of a non-negative integer, exact.
Integer factorial(const Integer& n);
// x to the power 1/n, rounded to 14 decimal places.
Number sqrt(const Number& x, const Number& n);
// a to the power b.
Number exponentiation(const Number& a, const Number& b);

// True when |x| <= 2^kMaxResultBits: no integer beyond that is ever made.
bool within_size_limit(const Integer& x);

// The exact quotient of two integers rounded once to the nearest double, ties to even.
double divide_integers(const Integer& a, const Integer& b);
// Estimated sizes in bits of base^exponent (|base| >= 2) and of n!, checked against
// kMaxResultBits before computing.
double estimate_power_bits(const Integer& base, const Integer& exponent);
double estimate_factorial_bits(const Integer& n);

}  // namespace calc::mathlib
