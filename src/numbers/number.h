// SPDX-License-Identifier: GPL-3.0-or-later
// The calculator's numbers: exact integers, IEEE doubles and complex values.
#pragma once

#include <complex>
#include <stdexcept>
#include <string>
#include <variant>

#include <gmpxx.h>

namespace calc {

using Integer = mpz_class;
using Complex = std::complex<double>;
using Number = std::variant<Integer, double, Complex>;

// A rejected argument; the message is the text the user sees.
class DomainError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Arithmetic that cannot be carried out (overflow, size limit, complex ordering, ...).
class UnexpectedError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Largest integer result, in bits, that the calculator will compute.
inline constexpr double kMaxResultBits = 1048576.0;

bool is_integer(const Number& n);
bool is_double(const Number& n);
bool is_complex(const Number& n);

// Nearest double, ties to even; UnexpectedError from 2^1024 - 2^970 up in magnitude.
double to_double(const Integer& i);
// Truncation toward zero; UnexpectedError for an infinity, DomainError for NaN.
Integer to_integer(double d);
// A real Number as a double (integers converted as above); UnexpectedError for a complex.
double real_to_double(const Number& n);
// Any Number as a complex with the real ones' imaginary part zero.
Complex to_complex(const Number& n);

// Exact tests against zero. A NaN makes each of them false; ordering a complex fails.
bool is_zero(const Number& n);
bool is_negative(const Number& n);      // n < 0
bool is_non_positive(const Number& n);  // n <= 0

// True when n is an integer or a finite double with no fractional part.
bool is_whole(const Number& n);

}  // namespace calc
