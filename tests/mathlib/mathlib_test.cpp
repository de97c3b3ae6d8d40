// SPDX-License-Identifier: GPL-3.0-or-later
#include "mathlib/mathlib.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "../support/number_matchers.h"

namespace calc::mathlib {
namespace {

using calc::testing::describe;
using calc::testing::pow_int;

// Infinite and NaN operands reach the IEEE paths. Their results are compared as describe() text,
// because a NaN never equals itself and EXPECT_EQ on the raw doubles would fail even on a correct
// result.
const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

using Op = std::function<Number(const Number&, const Number&)>;

// The outcome of an operation as text: describe() of the result, "domain:<message>" or
// "unexpected".
std::string outcome(const Op& op, const Number& a, const Number& b) {
    // Both the operation and describe() run inside the try, so a table can list results and
    // failures side by side as plain strings.
    try {
        return describe(op(a, b));
    } catch (const DomainError& e) {
        // The message is kept for domain errors, so a row pins the exact wording as well as the
        // kind of failure.
        return std::string("domain:") + e.what();
    } catch (const UnexpectedError&) {
        // The message is dropped here; tests that need the wording of such a failure, such as
        // "result too large", go through failure_message instead.
        return "unexpected";
    }
}

// The message of the failure that `f` raises, or "<no failure>".
template <class F>
std::string failure_message(F f) {
    // Catching the std::exception base lets one helper read the text of either failure type. It
    // does not tell the types apart, so checks of the type use EXPECT_THROW or outcome.
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "<no failure>";
}

// One table row. The operands convert implicitly to Number, so the literal's type picks the
// variant under test: Integer(3) is an integer, 0.5 a double, Complex(1, 2) a complex.
struct Case {
    const char* name;
    Op op;
    Number a;
    Number b;
    std::string expected;
};

// EXPECT_EQ lets the remaining rows run after a mismatch. All rows share this source line, so the
// streamed name is what identifies the failing one.
void run(const std::vector<Case>& cases) {
    for (const Case& c : cases) EXPECT_EQ(outcome(c.op, c.a, c.b), c.expected) << c.name;
}

// 2^60 + 1 needs 61 bits, so a detour through double would lose the 1. Overflow depends on where
// it happens: 1e300 × 1e300 is ordinary double arithmetic and gives inf, while 10^400 has no
// finite double to convert to and fails.
TEST(Arithmetic, VariantsCombine) {
    run({
        {"2^60 + 1 stays exact", add, pow_int(2, 60), Integer(1), "int:1152921504606846977"},
        {"int - int", subtract, Integer(3), Integer(5), "int:-2"},
        {"int * double", multiply, Integer(3), 0.5, "double:1.5"},
        {"double overflow gives inf", multiply, 1e300, 1e300, "double:inf"},
        {"inf - inf", subtract, kInf, kInf, "double:nan"},
        {"huge int meets double", add, pow_int(10, 400), 0.5, "unexpected"},
        {"complex + int", add, Complex(1, 2), Integer(3), "complex:(4+2j)"},
        {"complex * complex", multiply, Complex(1, 2), Complex(3, 4), "complex:(-5+10j)"},
    });
}

// A zero divisor is refused in each variant, negative zero included. 10^400 / 10^399 must give 10
// although neither operand fits a double, so integers cannot be converted before dividing. With a
// double operand the overflow of 10^300 / 1e-10 is inf, whereas the integer quotient 10^400 / 3
// fails. The complex row is (1+2j)(3-4j) / 25 = (11+2j) / 25.
TEST(Divide, TrueQuotientAndFailures) {
    run({
        {"7 / 0", divide, Integer(7), Integer(0), "domain:Error- divide by zero."},
        {"7.5 / 0", divide, 7.5, Integer(0), "domain:Error- divide by zero."},
        {"7 / -0.0", divide, Integer(7), -0.0, "domain:Error- divide by zero."},
        {"by complex zero", divide, Integer(7), Complex(0, 0), "domain:Error- divide by zero."},
        {"6 / 3 is a double", divide, Integer(6), Integer(3), "double:2"},
        {"1 / 3", divide, Integer(1), Integer(3), "double:0.3333333333333333"},
        {"10^400 / 10^399", divide, pow_int(10, 400), pow_int(10, 399), "double:10"},
        {"10^400 / 3", divide, pow_int(10, 400), Integer(3), "unexpected"},
        {"1 / 10^400 underflows to zero", divide, Integer(1), pow_int(10, 400), "double:0"},
        {"-1 / 10^400", divide, Integer(-1), pow_int(10, 400), "double:-0"},
        {"10^300 / 1e-10", divide, pow_int(10, 300), 1e-10, "double:inf"},
        {"complex quotient", divide, Complex(1, 2), Complex(3, 4), "complex:(0.44+0.08j)"},
    });
}

TEST(Divide, IntegerQuotientsAreRoundedOnce) {
    // 2^53 + 1 over 1 is a tie and goes to even; one more unit above it goes up.
    EXPECT_EQ(divide_integers(pow_int(2, 53) + 1, Integer(1)), 9007199254740992.0);
    // The quotient is 2^53 + 1.5. Doubles are 2 apart there, so the nearer neighbour is 2^53 + 2;
    // dropping the remainder before rounding would leave the tie 2^53 + 1 and give 2^53.
    EXPECT_EQ(divide_integers(pow_int(2, 54) + 3, Integer(2)), 9007199254740994.0);
    // Subnormal quotients: 1 / 2^1074 is the smallest one; 3 / 2^1075 is a tie that goes to
    // the even 2 * 2^-1074; 1 / 2^1075 is a tie that goes to zero.
    EXPECT_EQ(divide_integers(Integer(1), pow_int(2, 1074)), std::numeric_limits<double>::denorm_min());
    EXPECT_EQ(divide_integers(Integer(3), pow_int(2, 1075)), 2 * std::numeric_limits<double>::denorm_min());
    EXPECT_EQ(divide_integers(Integer(1), pow_int(2, 1075)), 0.0);
    // The slightly smaller divisor lifts the quotient just above half of the smallest subnormal,
    // so it is no tie any more and rounds up instead of to zero.
    EXPECT_EQ(divide_integers(Integer(1), pow_int(2, 1075) - 1), std::numeric_limits<double>::denorm_min());
    EXPECT_EQ(divide_integers(Integer(-10), pow_int(10, 320)), -1e-319);
    // Just below the normal range, where a rounding to 53 bits first would round a second time.
    Integer factorial_175;
    // GMP computes 175! directly, so this check does not depend on the factorial function tested
    // below.
    mpz_fac_ui(factorial_175.get_mpz_t(), 175);
    // The quotient lies between 2^-1023 and 2^-1022, where a double has only 52 significant bits.
    EXPECT_EQ(divide_integers(Integer(12509915840), factorial_175), 1.112536929330706e-308);
    // Just inside and just beyond the largest finite double.
    EXPECT_EQ(divide_integers((pow_int(2, 1024) - pow_int(2, 970)) * 3 - 3, Integer(3)),
              std::numeric_limits<double>::max());
    // The largest double is 2^1024 - 2^971, and 2^1024 - 2^970 is halfway from it to 2^1024. That
    // tie rounds to even, which is upwards and out of range, so the exact quotient fails while the
    // one smaller by 1 above still rounds down to the maximum.
    EXPECT_THROW(divide_integers((pow_int(2, 1024) - pow_int(2, 970)) * 3, Integer(3)), UnexpectedError);
}

// The remainder takes the sign of the dividend. With a double operand the rounded quotient is
// truncated: 0.3 / 0.1 is just below 3, so q = 2 and 0.3 - 0.2 remains, while 1 / 0.1 rounds to
// exactly 10 and leaves 0. An exact floating remainder would give nearly 0.1 in that last case.
TEST(Modulo, ExactForIntegersQuotientRuleOtherwise) {
    run({
        {"5 mod 0", modulo, Integer(5), Integer(0), "domain:Error- divide by zero."},
        {"-7 mod 3", modulo, Integer(-7), Integer(3), "int:-1"},
        {"7 mod -3", modulo, Integer(7), Integer(-3), "int:1"},
        {"-7 mod -3", modulo, Integer(-7), Integer(-3), "int:-1"},
        {"3^40 mod 7", modulo, pow_int(3, 40), Integer(7), "int:4"},
        {"10^400 mod 3", modulo, pow_int(10, 400), Integer(3), "int:1"},
        {"5.5 mod 2", modulo, 5.5, Integer(2), "double:1.5"},
        {"7 mod 2.5", modulo, Integer(7), 2.5, "double:2"},
        {"0.3 mod 0.1", modulo, 0.3, 0.1, "double:0.09999999999999998"},
        {"1 mod 0.1", modulo, Integer(1), 0.1, "double:0"},
        // a - b × q lands just above b: 0.010000000000000009 by the rule alone.
        {"1.17 mod 0.01", modulo, 1.17, 0.01, "double:0.009999999999999905"},
        // A dividend beyond 2^53, where the quotient rule alone would give -4294967296.
        {"729^8.9 mod 9", modulo, std::pow(729.0, 8.9), Integer(9), "double:7"},
        {"-729^8.9 mod 9", modulo, -std::pow(729.0, 8.9), Integer(9), "double:-7"},
        {"infinite quotient", modulo, 1e300, 1e-300, "unexpected"},
        {"NaN quotient", modulo, kNaN, Integer(2), "domain:cannot convert float NaN to integer"},
        {"complex quotient", modulo, Complex(1, 1), Integer(2), "unexpected"},
    });
}

TEST(Factorial, ExactAndBounded) {
    EXPECT_EQ(factorial(Integer(0)), 1);
    EXPECT_EQ(factorial(Integer(1)), 1);
    EXPECT_EQ(factorial(Integer(5)), 120);
    EXPECT_EQ(factorial(Integer(170)).get_str().size(), 307U);
    EXPECT_EQ(factorial(Integer(25)).get_str(), "15511210043330985984000000");
    EXPECT_THROW(factorial(Integer(-1)), DomainError);
    // EXPECT_THROW checks only the type, so the wording is compared separately.
    EXPECT_EQ(failure_message([] { factorial(Integer(-1)); }), "Error- negative number.");
    // The largest factorial within the size limit is computed, the next one is refused.
    unsigned long n = 1;
    while (estimate_factorial_bits(Integer(n + 1)) <= kMaxResultBits) ++n;
    // The loop finds n through the estimate itself, so the test follows the limit; this bound
    // catches an estimate that refuses far too early.
    EXPECT_GT(n, 70000U);
    const Integer largest = factorial(Integer(n));
    EXPECT_EQ(largest % Integer(n), 0);
    // A value of 2^b has b + 1 binary digits, hence the extra one allowed here.
    EXPECT_LE(static_cast<double>(mpz_sizeinbase(largest.get_mpz_t(), 2)), kMaxResultBits + 1);
    EXPECT_THROW(factorial(Integer(n + 1)), UnexpectedError);
    EXPECT_THROW(factorial(Integer(99999999)), UnexpectedError);
    // 10^30 does not fit a 64-bit integer, so the refusal has to come before any narrowing of the
    // argument.
    EXPECT_THROW(factorial(pow_int(10, 30)), UnexpectedError);
}

// The second operand n is the degree, and the result is x^(1/n) rounded to 14 decimal places.
// Rounding makes the cube root of 125 exactly 5 although 1/3 is inexact, and turns the root of
// 1e-30, which is 1e-15, into 0. A degree of 0.5 squares: 2 gives 4. A finite x whose power
// overflows fails, but an infinite x passes through.
TEST(Sqrt, RootsRoundedTo14Places) {
    run({
        {"(-9, 2)", sqrt, Integer(-9), Integer(2), "domain:Error- negative number."},
        {"(5, 0)", sqrt, Integer(5), Integer(0), "domain:Error- negative exponent."},
        {"(5, -0.5)", sqrt, Integer(5), -0.5, "domain:Error- negative exponent."},
        {"(-3, -3) tests x first", sqrt, Integer(-3), Integer(-3), "domain:Error- negative number."},
        {"(2, 2)", sqrt, Integer(2), Integer(2), "double:1.4142135623731"},
        {"(125, 3)", sqrt, Integer(125), Integer(3), "double:5"},
        {"(64, 3)", sqrt, Integer(64), Integer(3), "double:4"},
        {"(1000, 3)", sqrt, Integer(1000), Integer(3), "double:10"},
        {"(9, 9)", sqrt, Integer(9), Integer(9), "double:1.27651800700924"},
        {"(1e-30, 2)", sqrt, 1e-30, Integer(2), "double:0"},
        {"(2, 0.5)", sqrt, Integer(2), 0.5, "double:4"},
        {"(2, 10^400) makes 1/n zero", sqrt, Integer(2), pow_int(10, 400), "double:1"},
        {"(10^300, 0.5) overflows", sqrt, pow_int(10, 300), 0.5, "unexpected"},
        {"(complex, 2)", sqrt, Complex(1, 1), Integer(2), "unexpected"},
        {"(10^400, 2)", sqrt, pow_int(10, 400), Integer(2), "unexpected"},
        {"(inf, 2)", sqrt, kInf, Integer(2), "double:inf"},
    });
}

// Integer powers stay exact and negative exponents are refused. A finite negative base with a
// fractional exponent turns complex; the tiny real part for (-8, 0.5) is rounding left over from
// the angle pi/2. Overflow from finite operands fails, underflow gives 0, and an infinite operand
// may yield inf.
TEST(Exponentiation, PowersOfEveryVariant) {
    run({
        {"(-3, -3)", exponentiation, Integer(-3), Integer(-3), "domain:Error- negative exponent."},
        {"(0, 0)", exponentiation, Integer(0), Integer(0), "int:1"},
        {"(-2, 3)", exponentiation, Integer(-2), Integer(3), "int:-8"},
        {"(10, 400)", exponentiation, Integer(10), Integer(400), "int:" + pow_int(10, 400).get_str()},
        {"(2, 0.5)", exponentiation, Integer(2), 0.5, "double:1.4142135623730951"},
        {"(0.1, 2)", exponentiation, 0.1, Integer(2), "double:0.010000000000000002"},
        {"(2.5, 3)", exponentiation, 2.5, Integer(3), "double:15.625"},
        {"(-8, 0.5)", exponentiation, Integer(-8), 0.5, "complex:(1.7319121124709868e-16+2.8284271247461903j)"},
        {"(-2.0, 3)", exponentiation, -2.0, Integer(3), "double:-8"},
        {"(-2.0, 2)", exponentiation, -2.0, Integer(2), "double:4"},
        {"(1.5, 2000)", exponentiation, 1.5, Integer(2000), "unexpected"},
        {"(0.5, 2000) underflows", exponentiation, 0.5, Integer(2000), "double:0"},
        {"(NaN, 0)", exponentiation, kNaN, 0.0, "double:1"},
        {"(0.0, 0)", exponentiation, 0.0, Integer(0), "double:1"},
        {"(NaN, 2)", exponentiation, kNaN, Integer(2), "double:nan"},
        {"(2, inf)", exponentiation, Integer(2), kInf, "double:inf"},
        {"(0.5, inf)", exponentiation, 0.5, kInf, "double:0"},
        {"(1, inf)", exponentiation, 1.0, kInf, "double:1"},
        {"(-inf, 3)", exponentiation, -kInf, Integer(3), "double:-inf"},
        {"(-inf, 0.5)", exponentiation, -kInf, 0.5, "double:inf"},
        {"(1+1j, 2)", exponentiation, Complex(1, 1), Integer(2), "complex:2j"},
        {"(1+1j, 0)", exponentiation, Complex(1, 1), Integer(0), "complex:(1+0j)"},
        {"(2j, 0.5) polar", exponentiation, Complex(0, 2), 0.5, "complex:(1.0000000000000002+1j)"},
        {"(complex, 10000) overflows", exponentiation, Complex(2, 2), Integer(10000), "unexpected"},
        {"(2, complex)", exponentiation, Integer(2), Complex(1, 0), "unexpected"},
        {"(10^400, 0.5)", exponentiation, pow_int(10, 400), 0.5, "unexpected"},
    });
}

// Complex powers of finite operands beyond the double range fail on both paths, whether the
// overflow shows as an infinite part or as NaN parts; an infinite operand follows IEEE.
TEST(Exponentiation, ComplexPowersBeyondTheDoubleRange) {
    // The magnitude is 9^9.5 = 3^19, so its 64th power is near 10^580, far outside the double
    // range. Exponents 100 and 101 below sit on either side of the switch from repeated squaring
    // to the polar form.
    const Complex nine = std::get<Complex>(exponentiation(Integer(-9), 9.5));    // about -1.16e9j
    const Complex eight = std::get<Complex>(exponentiation(Integer(-8), 0.97));  // |7.5|, angle 0.97 pi
    const double huge = 6e307;
    run({
        {"square and multiply, NaN parts", exponentiation, nine, Integer(64), "unexpected"},
        {"square and multiply, infinite part", exponentiation, nine, Integer(100), "unexpected"},
        {"polar, infinite magnitude", exponentiation, nine, Integer(101), "unexpected"},
        {"polar, infinite angle", exponentiation, eight, huge, "unexpected"},
        {"square and multiply, exact", exponentiation, Complex(1, 1), Integer(64), "complex:(4294967296+0j)"},
        {"polar, a huge exponent within the range", exponentiation, Complex(1, 0), huge, "complex:(1+0j)"},
    });
    // Only the absence of the failure is checked here, not the value: non-finite parts are
    // acceptable once an operand is infinite.
    EXPECT_NE(outcome(exponentiation, Complex(-kInf, 1.38e306), Integer(2)), "unexpected");
    EXPECT_NE(outcome(exponentiation, Complex(-kInf, 1.38e306), 0.5), "unexpected");
}

TEST(Exponentiation, SizeLimit) {
    EXPECT_EQ(std::get<Integer>(exponentiation(Integer(2), Integer(1048576))), pow_int(2, 1048576));
    EXPECT_EQ(std::get<Integer>(exponentiation(Integer(10), Integer(315000))), pow_int(10, 315000));
    EXPECT_THROW(exponentiation(Integer(2), Integer(1048700)), UnexpectedError);
    EXPECT_THROW(exponentiation(Integer(10), Integer(315700)), UnexpectedError);
    EXPECT_THROW(exponentiation(Integer(-10), pow_int(10, 30)), UnexpectedError);
    // Bases 1, -1 and 0 never grow, so the size of the exponent must not cause a refusal. For -1
    // only its parity counts: 99999999 is odd, 10^30 is even.
    EXPECT_EQ(describe(exponentiation(Integer(1), Integer(99999999))), "int:1");
    EXPECT_EQ(describe(exponentiation(Integer(-1), Integer(99999999))), "int:-1");
    EXPECT_EQ(describe(exponentiation(Integer(-1), pow_int(10, 30))), "int:1");
    EXPECT_EQ(describe(exponentiation(Integer(0), pow_int(10, 30))), "int:0");
    EXPECT_EQ(failure_message([] { exponentiation(Integer(10), Integer(315700)); }), "result too large");
    // Next to the limit the estimate does not settle it: (2^1024 + 1)^1024 is just above 2^1048576.
    const Integer just_above = pow_int(2, 1024) + 1;
    // The excess over the limit is a factor of about 1 + 2^-1014, which vanishes in a double
    // logarithm, so only a comparison of exact integers can detect it.
    EXPECT_EQ(failure_message([&] { exponentiation(just_above, Integer(1024)); }), "result too large");
    EXPECT_EQ(failure_message([&] { exponentiation(-just_above, Integer(1024)); }), "result too large");
    EXPECT_EQ(std::get<Integer>(exponentiation(Integer(-2), Integer(1048576))), pow_int(2, 1048576));
}

// No sum, difference or product of integers beyond 2^1048576 in magnitude is made.
TEST(SizeLimit, SumsDifferencesAndProducts) {
    // The operands are built so that results land exactly on the limit: half + half and root ×
    // root both equal 2^1048576.
    const Integer limit = pow_int(2, 1048576);
    const Integer half = pow_int(2, 1048575);
    const Integer root = pow_int(2, 524288);
    // Comparing the describe() text also checks that the result is still an integer, since the
    // text begins with the variant's name.
    const auto check = [](const char* name, const Number& value, const Integer& expected) {
        EXPECT_EQ(describe(value), describe(Number(expected))) << name;
    };
    check("2^1048575 * 2", multiply(half, Integer(2)), limit);
    check("-2^1048575 * 2", multiply(-half, Integer(2)), -limit);
    check("2^524288 * 2^524288", multiply(root, root), limit);
    check("2^1048576 * -1", multiply(limit, Integer(-1)), -limit);
    check("0 * 2^1048576", multiply(Integer(0), limit), Integer(0));
    check("2^1048575 + 2^1048575", add(half, half), limit);
    check("-2^1048575 - 2^1048575", subtract(-half, half), -limit);
    check("2^1048576 - 1", subtract(limit, Integer(1)), limit - 1);
    // Operands at the limit are allowed when they cancel; what counts is the size of the result,
    // not that of the operands.
    check("2^1048576 + -2^1048576", add(limit, -limit), Integer(0));
    check("2^1048576 - 2^1048576", subtract(limit, limit), Integer(0));
    // Each operation is wrapped in a lambda so that it throws inside failure_message and not while
    // the table is built. (2^524288 + 1)^2 is 2^1048576 + 2^524289 + 1, which has as many bits as
    // the limit itself, so a bit count alone would let it through.
    const std::vector<std::pair<const char*, std::function<Number()>>> too_large = {
        {"2^1048576 * 2", [&] { return multiply(limit, Integer(2)); }},
        {"2^1048576 * 2^1048576", [&] { return multiply(limit, limit); }},
        {"2^524288 * 2^524289", [&] { return multiply(root, Integer(root * 2)); }},
        {"(2^524288 + 1)^2", [&] { return multiply(Integer(root + 1), Integer(root + 1)); }},
        {"2^1048576 + 1", [&] { return add(limit, Integer(1)); }},
        {"-2^1048576 - 1", [&] { return subtract(-limit, Integer(1)); }},
        {"2^1048576 - -2^1048575", [&] { return subtract(limit, -half); }},
    };
    for (const auto& [name, f] : too_large) EXPECT_EQ(failure_message(f), "result too large") << name;
    EXPECT_TRUE(within_size_limit(limit));
    EXPECT_TRUE(within_size_limit(-limit));
    // limit + 1 has the same bit length as limit, so the predicate has to look beyond the top bit,
    // for both signs.
    EXPECT_FALSE(within_size_limit(Integer(limit + 1)));
    EXPECT_FALSE(within_size_limit(Integer(-limit - 1)));
    EXPECT_FALSE(within_size_limit(Integer(limit * 2)));
    EXPECT_TRUE(within_size_limit(Integer(limit - 1)));
}

}  // namespace
}  // namespace calc::mathlib
