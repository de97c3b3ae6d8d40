// SPDX-License-Identifier: GPL-3.0-or-later
#include "numbers/number.h"

#include <cmath>

#include <mpfr.h>

#include "numbers/messages.h"

namespace calc {

// Sorts a Number by the alternative its variant holds, then converts or tests it. The conversions
// build on each other: to_complex hands a real value to real_to_double, which hands an Integer to
// to_double, so an integer past the double range throws through both. The order tests turn a
// complex away first, which lets them read whatever is not an Integer as a double.
bool is_integer(const Number& n) { return std::holds_alternative<Integer>(n); }
bool is_double(const Number& n) { return std::holds_alternative<double>(n); }
bool is_complex(const Number& n) { return std::holds_alternative<Complex>(n); }

double to_double(const Integer& i) {
    // Rounding to 53 bits first is exact for every double; the exponent range of MPFR
    // is far wider than the double's, so the value overflows only in mpfr_get_d.
    mpfr_t f;
    mpfr_init2(f, 53);
    mpfr_set_z(f, i.get_mpz_t(), MPFR_RNDN);
    const double d = mpfr_get_d(f, MPFR_RNDN);
    // Released before the test for infinity, so that the throw leaves no MPFR storage behind.
    mpfr_clear(f);
    if (std::isinf(d)) throw UnexpectedError(messages::kIntegerTooLarge);
    return d;
}

Integer to_integer(double d) {
    // GMP has no integer for a NaN or an infinity, so both are turned away before the mpz_class is
    // built.
    if (std::isnan(d)) throw DomainError(messages::kNaNToInteger);
    if (std::isinf(d)) throw UnexpectedError(messages::kInfinityToInteger);
    return Integer(std::trunc(d));  // mpz_set_d is exact for a whole double
}

double real_to_double(const Number& n) {
    if (const auto* i = std::get_if<Integer>(&n)) return to_double(*i);
    if (const auto* d = std::get_if<double>(&n)) return *d;
    throw UnexpectedError(messages::kNoRealValue);
}

Complex to_complex(const Number& n) {
    if (const auto* c = std::get_if<Complex>(&n)) return *c;
    return {real_to_double(n), 0.0};
}

bool is_zero(const Number& n) {
    if (const auto* i = std::get_if<Integer>(&n)) return sgn(*i) == 0;
    if (const auto* d = std::get_if<double>(&n)) return *d == 0.0;
    const auto& c = std::get<Complex>(n);
    // -0.0 compares equal to 0.0 and so counts as zero; a NaN in either part gives false.
    return c.real() == 0.0 && c.imag() == 0.0;
}

static void require_real(const Number& n) {
    if (is_complex(n)) throw UnexpectedError(messages::kNotOrdered);
}

bool is_negative(const Number& n) {
    require_real(n);
    if (const auto* i = std::get_if<Integer>(&n)) return sgn(*i) < 0;
    return std::get<double>(n) < 0.0;
}

bool is_non_positive(const Number& n) {
    require_real(n);
    if (const auto* i = std::get_if<Integer>(&n)) return sgn(*i) <= 0;
    return std::get<double>(n) <= 0.0;
}

bool is_whole(const Number& n) {
    if (is_integer(n)) return true;
    // trunc leaves an infinity unchanged, so the finite test is what keeps infinities from passing
    // as whole.
    if (const auto* d = std::get_if<double>(&n)) return std::isfinite(*d) && std::trunc(*d) == *d;
    return false;
}

}  // namespace calc
