// SPDX-License-Identifier: GPL-3.0-or-later
#include "mathlib/mathlib.h"

#include <cmath>
#include <limits>
#include <numbers>

#include <mpfr.h>

#include "numbers/messages.h"
#include "numbers/text.h"

namespace calc::mathlib {

namespace {

// Textbook complex products and Smith's quotient: no special recovery of infinities.
Complex complex_multiply(const Complex& a, const Complex& b) {
    return {a.real() * b.real() - a.imag() * b.imag(), a.real() * b.imag() + a.imag() * b.real()};
}

Complex complex_divide(const Complex& a, const Complex& b) {
    const double br = b.real();
    const double bi = b.imag();
    if (std::fabs(br) >= std::fabs(bi)) {
        const double ratio = bi / br;
        const double denom = br + bi * ratio;
        return {(a.real() + a.imag() * ratio) / denom, (a.imag() - a.real() * ratio) / denom};
    }
    if (std::fabs(bi) >= std::fabs(br)) {
        const double ratio = br / bi;
        const double denom = br * ratio + bi;
        return {(a.real() * ratio + a.imag()) / denom, (a.imag() * ratio - a.real()) / denom};
    }
    const double nan = std::numeric_limits<double>::quiet_NaN();
    return {nan, nan};  // a NaN part in the divisor
}

template <class IntOp, class DoubleOp, class ComplexOp>
Number combine(const Number& a, const Number& b, IntOp int_op, DoubleOp double_op, ComplexOp complex_op) {
    if (is_complex(a) || is_complex(b)) return complex_op(to_complex(a), to_complex(b));
    if (is_integer(a) && is_integer(b)) return Integer(int_op(std::get<Integer>(a), std::get<Integer>(b)));
    return double_op(real_to_double(a), real_to_double(b));
}

[[noreturn]] void too_large() { throw UnexpectedError(messages::kResultTooLarge); }
[[noreturn]] void out_of_range() { throw UnexpectedError(messages::kOutOfRange); }

constexpr auto kLimitBits = static_cast<std::size_t>(kMaxResultBits);

std::size_t bit_length(const Integer& x) { return mpz_sizeinbase(x.get_mpz_t(), 2); }

// Bit lengths settle most cases; the rest are computed and checked exactly.
Integer checked_product(const Integer& x, const Integer& y) {
    if (sgn(x) == 0 || sgn(y) == 0) return Integer(0);
    const std::size_t bits = bit_length(x) + bit_length(y);  // the product has bits - 1 or bits
    if (bits - 1 > kLimitBits + 1) too_large();
    Integer product = x * y;
    if (bits > kLimitBits && !within_size_limit(product)) too_large();
    return product;
}

// A sum has at most one bit more than its larger operand.
Integer checked_sum(Integer sum, std::size_t operand_bits) {
    if (operand_bits + 1 > kLimitBits && !within_size_limit(sum)) too_large();
    return sum;
}

// An estimate of a result's size in bits, whose error is far below one bit, settles all but
// the results next to the limit, which are computed and checked exactly.
template <class Compute>
Integer checked_estimate(double estimated_bits, Compute compute) {
    if (estimated_bits > kMaxResultBits + 1.0) too_large();
    Integer result = compute();
    if (estimated_bits > kMaxResultBits - 1.0 && !within_size_limit(result)) too_large();
    return result;
}

Integer integer_power(const Integer& base, const Integer& exponent) {
    if (sgn(base) == 0) return Integer(sgn(exponent) == 0 ? 1 : 0);
    if (base == 1) return Integer(1);
    if (base == -1) return Integer(mpz_even_p(exponent.get_mpz_t()) ? 1 : -1);
    return checked_estimate(estimate_power_bits(base, exponent), [&] {
        Integer result;
        mpz_pow_ui(result.get_mpz_t(), base.get_mpz_t(), exponent.get_ui());
        return result;
    });
}

// The power of two doubles with its special cases; a negative base and a fractional
// exponent give the principal complex value.
Number double_power(double a, double b) {
    if (b == 0.0) return 1.0;
    if (!std::isfinite(a) || !std::isfinite(b)) return std::pow(a, b);
    if (a < 0.0) {
        if (std::trunc(b) != b) {
            const double magnitude = std::pow(-a, b);
            if (std::isinf(magnitude)) out_of_range();
            const double angle = std::numbers::pi * b;
            return Complex(magnitude * std::cos(angle), magnitude * std::sin(angle));
        }
        const double r = std::pow(-a, b);
        if (std::isinf(r)) out_of_range();
        return std::fmod(b, 2.0) != 0.0 ? -r : r;
    }
    const double r = std::pow(a, b);
    if (std::isinf(r)) out_of_range();
    return r;
}

Number complex_power(const Complex& a, double b) {
    Complex result;
    if (b <= 100.0 && std::trunc(b) == b) {
        result = Complex(1.0, 0.0);
        Complex square = a;
        for (auto n = static_cast<unsigned>(b); n != 0; n >>= 1) {
            if (n & 1U) result = complex_multiply(result, square);
            square = complex_multiply(square, square);
        }
    } else {
        const double magnitude = std::pow(std::hypot(a.real(), a.imag()), b);
        const double angle = std::atan2(a.imag(), a.real()) * b;
        result = Complex(magnitude * std::cos(angle), magnitude * std::sin(angle));
    }
    // Finite operands whose power leaves the double range: the square-and-multiply path
    // overflows into inf - inf, the polar path into an infinite angle, and either may give NaN
    // parts where the value is out of range. Infinite operands follow IEEE as they are.
    const bool finite_input = std::isfinite(a.real()) && std::isfinite(a.imag()) && std::isfinite(b);
    if (finite_input && (!std::isfinite(result.real()) || !std::isfinite(result.imag()))) out_of_range();
    return result;
}

}  // namespace

Number add(const Number& a, const Number& b) {
    return combine(
        a, b,
        [](const Integer& x, const Integer& y) { return checked_sum(x + y, std::max(bit_length(x), bit_length(y))); },
        [](double x, double y) { return x + y; }, [](const Complex& x, const Complex& y) { return x + y; });
}

Number subtract(const Number& a, const Number& b) {
    return combine(
        a, b,
        [](const Integer& x, const Integer& y) { return checked_sum(x - y, std::max(bit_length(x), bit_length(y))); },
        [](double x, double y) { return x - y; }, [](const Complex& x, const Complex& y) { return x - y; });
}

Number multiply(const Number& a, const Number& b) {
    const auto double_product = [](double x, double y) { return x * y; };
    return combine(a, b, checked_product, double_product, complex_multiply);
}

double divide_integers(const Integer& a, const Integer& b) {
    // Exact operands, one rounding to 53 bits in MPFR's wide exponent range.
    const auto bits = [](const Integer& i) {
        return static_cast<mpfr_prec_t>(std::max<std::size_t>(mpz_sizeinbase(i.get_mpz_t(), 2), 2));
    };
    mpfr_t fa, fb, q;
    mpfr_init2(fa, bits(a));
    mpfr_init2(fb, bits(b));
    mpfr_init2(q, 53);
    mpfr_set_z(fa, a.get_mpz_t(), MPFR_RNDN);
    mpfr_set_z(fb, b.get_mpz_t(), MPFR_RNDN);
    mpfr_div(q, fa, fb, MPFR_RNDN);
    const bool zero = mpfr_zero_p(q) != 0;
    const mpfr_exp_t exp = zero ? 0 : mpfr_get_exp(q);  // 2^(exp-1) <= |q| < 2^exp
    const double normal = mpfr_get_d(q, MPFR_RNDN);
    mpfr_clears(fa, fb, q, static_cast<mpfr_ptr>(nullptr));

    if (zero || exp >= -1021) {
        if (exp > 1024) throw UnexpectedError(messages::kQuotientTooLarge);
        return normal;
    }
    // Below the normal range: round the exact quotient to a multiple of 2^-1074.
    Integer scaled = abs(a);
    mpz_mul_2exp(scaled.get_mpz_t(), scaled.get_mpz_t(), 1074);
    const Integer divisor = abs(b);
    Integer m, r;
    mpz_tdiv_qr(m.get_mpz_t(), r.get_mpz_t(), scaled.get_mpz_t(), divisor.get_mpz_t());
    const int half = cmp(Integer(r * 2), divisor);
    if (half > 0 || (half == 0 && mpz_odd_p(m.get_mpz_t()))) ++m;
    const double magnitude = std::ldexp(static_cast<double>(m.get_ui()), -1074);  // m <= 2^52
    return (sgn(a) < 0) != (sgn(b) < 0) ? -magnitude : magnitude;
}

Number divide(const Number& a, const Number& b) {
    if (is_zero(b)) throw DomainError(kDivideByZero);
    if (is_integer(a) && is_integer(b)) return divide_integers(std::get<Integer>(a), std::get<Integer>(b));
    if (is_complex(a) || is_complex(b)) return complex_divide(to_complex(a), to_complex(b));
    return real_to_double(a) / real_to_double(b);
}

Number modulo(const Number& a, const Number& b) {
    if (is_zero(b)) throw DomainError(kDivideByZero);
    if (is_integer(a) && is_integer(b)) {
        Integer r;
        mpz_tdiv_r(r.get_mpz_t(), std::get<Integer>(a).get_mpz_t(), std::get<Integer>(b).get_mpz_t());
        return r;
    }
    const Number quotient = divide(a, b);
    if (is_complex(quotient)) throw UnexpectedError(messages::kComplexQuotient);
    const Integer q = to_integer(std::get<double>(quotient));
    const Number r = subtract(a, multiply(b, q));
    // Beyond 2^53 the rounded quotient can be off by more than one, and a - b × q in doubles
    // then lands outside the divisor's range; the exact remainder is what truncating
    // division leaves. Results inside the range stay as the rule gives them (0.3 mod 0.1 is
    // 0.09999999999999998, not 0.1 - 2^-56).
    const double divisor = std::fabs(real_to_double(b));
    if (std::holds_alternative<double>(r) && !(std::fabs(std::get<double>(r)) < divisor))
        return std::fmod(real_to_double(a), real_to_double(b));
    return r;
}

Integer factorial(const Integer& n) {
    if (sgn(n) < 0) throw DomainError(kNegativeNumber);
    return checked_estimate(estimate_factorial_bits(n), [&] {
        Integer result;
        mpz_fac_ui(result.get_mpz_t(), n.get_ui());
        return result;
    });
}

Number sqrt(const Number& x, const Number& n) {
    if (is_negative(x)) throw DomainError(kNegativeNumber);
    if (is_non_positive(n)) throw DomainError(kNegativeExponent);
    const double e = std::get<double>(divide(Integer(1), n));
    const Number r = double_power(real_to_double(x), e);
    return round_to_places(std::get<double>(r), 14);
}

Number exponentiation(const Number& a, const Number& b) {
    if (is_negative(b)) throw DomainError(kNegativeExponent);
    if (is_integer(a) && is_integer(b)) return integer_power(std::get<Integer>(a), std::get<Integer>(b));
    if (const auto* c = std::get_if<Complex>(&a)) return complex_power(*c, real_to_double(b));
    return double_power(real_to_double(a), real_to_double(b));
}

bool within_size_limit(const Integer& x) {
    const std::size_t bits = bit_length(x);
    // 2^limit itself, positive or negative, is the largest magnitude allowed.
    return bits <= kLimitBits || (bits == kLimitBits + 1 && mpz_scan1(x.get_mpz_t(), 0) == kLimitBits);
}

double estimate_power_bits(const Integer& base, const Integer& exponent) {
    if (!mpz_fits_ulong_p(exponent.get_mpz_t())) return std::numeric_limits<double>::infinity();
    // An estimate only: the mantissa's truncation does not matter here.
    long exp2 = 0;
    const double mantissa = std::fabs(mpz_get_d_2exp(&exp2, base.get_mpz_t()));
    const double log2_base = static_cast<double>(exp2) + std::log2(mantissa);
    return log2_base * static_cast<double>(exponent.get_ui());
}

double estimate_factorial_bits(const Integer& n) {
    if (!mpz_fits_ulong_p(n.get_mpz_t())) return std::numeric_limits<double>::infinity();
    return std::lgamma(static_cast<double>(n.get_ui()) + 1.0) / std::numbers::ln2;
}

}  // namespace calc::mathlib
