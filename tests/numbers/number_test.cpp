// SPDX-License-Identifier: GPL-3.0-or-later
#include "numbers/number.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "../support/number_matchers.h"

namespace calc {
namespace {

using testing::pow_int;

// Pins down conversions between exact integers and doubles, and the zero and sign predicates, at
// inputs where rounding, range, signed zero or NaN decides the result. Range limits are built from
// exact integer powers of two, so the boundaries carry no rounding of their own.
TEST(Conversion, IntegerToDoubleRoundsToNearestTiesToEven) {
    // Doubles just above 2^53 are 2 apart, so +1 and +3 are both ties: the first goes down to
    // 2^53, the second up to 2^53 + 4, the neighbours with even significands.
    EXPECT_EQ(to_double(pow_int(2, 53) + 1), 9007199254740992.0);
    EXPECT_EQ(to_double(pow_int(2, 53) + 3), 9007199254740996.0);
    EXPECT_EQ(to_double(-(pow_int(2, 53) + 1)), -9007199254740992.0);
    EXPECT_EQ(to_double(Integer(0)), 0.0);
    // 3^40 ends in ...801, which lies nearer ...768 than ...2816 above it.
    EXPECT_EQ(to_double(pow_int(3, 40)), 12157665459056928768.0);
}

TEST(Conversion, IntegerToDoubleFailsFromTheTopOfTheDoubleRange) {
    // Midway between the largest double, 2^1024 - 2^971, and 2^1024: the tie would round out of
    // range, while one less still rounds to the largest double.
    const Integer limit = pow_int(2, 1024) - pow_int(2, 970);
    EXPECT_EQ(to_double(limit - 1), std::numeric_limits<double>::max());
    EXPECT_THROW(to_double(limit), UnexpectedError);
    EXPECT_THROW(to_double(-limit), UnexpectedError);
    EXPECT_THROW(to_double(pow_int(10, 400)), UnexpectedError);
}

TEST(Conversion, DoubleToIntegerTruncates) {
    EXPECT_EQ(to_integer(2.5), 2);
    EXPECT_EQ(to_integer(-2.5), -2);
    EXPECT_EQ(to_integer(-0.0), 0);
    EXPECT_EQ(to_integer(1e22).get_str(), "10000000000000000000000");
    EXPECT_EQ(to_integer(std::numeric_limits<double>::max()), pow_int(2, 1024) - pow_int(2, 971));
    EXPECT_THROW(to_integer(std::numeric_limits<double>::infinity()), UnexpectedError);
    EXPECT_THROW(to_integer(std::numeric_limits<double>::quiet_NaN()), DomainError);
    EXPECT_THROW(real_to_double(Complex(1, 2)), UnexpectedError);
}

TEST(ZeroTests, AreExactAndFalseForNaN) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_TRUE(is_zero(Integer(0)));
    EXPECT_TRUE(is_zero(-0.0));
    EXPECT_TRUE(is_zero(Complex(0.0, -0.0)));
    EXPECT_FALSE(is_zero(Complex(0.0, 1e-300)));
    EXPECT_FALSE(is_zero(nan));
    EXPECT_FALSE(is_negative(nan));
    // NaN rules out writing this predicate as !(x > 0), which would be true here.
    EXPECT_FALSE(is_non_positive(nan));
    EXPECT_TRUE(is_negative(-pow_int(10, 400)));  // no conversion to double
    EXPECT_FALSE(is_negative(-0.0));
    EXPECT_TRUE(is_non_positive(-0.0));
    EXPECT_THROW(is_negative(Complex(1, 0)), UnexpectedError);
    // Even a complex zero throws: the type decides, not the value.
    EXPECT_THROW(is_non_positive(Complex(0, 0)), UnexpectedError);
}

}  // namespace
}  // namespace calc
