// SPDX-License-Identifier: GPL-3.0-or-later
// Every failure text the arithmetic and the conversions give, in one table: the throw sites
// use these names, and the screen reader's words are built for exactly these texts.
#pragma once

#include <array>
#include <string_view>

namespace calc::messages {

// Shown as they are (a DomainError's text).
inline constexpr const char* kDivideByZero = "Error- divide by zero.";
inline constexpr const char* kNegativeNumber = "Error- negative number.";
inline constexpr const char* kNegativeExponent = "Error- negative exponent.";
inline constexpr const char* kNaNToInteger = "cannot convert float NaN to integer";
inline constexpr const char* kFactorial = "Error: Factorial requires a non-negative integer";

// An UnexpectedError's detail, shown inside kUnexpectedBefore ... kUnexpectedAfter.
inline constexpr const char* kResultTooLarge = "result too large";
inline constexpr const char* kOutOfRange = "numerical result out of range";
inline constexpr const char* kQuotientTooLarge = "integer division result too large for a float";
inline constexpr const char* kComplexQuotient = "a complex quotient cannot be truncated";
inline constexpr const char* kIntegerTooLarge = "integer too large to convert to float";
inline constexpr const char* kInfinityToInteger = "cannot convert float infinity to integer";
inline constexpr const char* kNoRealValue = "a complex number has no real value";
inline constexpr const char* kNotOrdered = "complex numbers cannot be ordered";
inline constexpr const char* kNumberTooLarge = "number too large to convert to float";
inline constexpr const char* kInfiniteDisplay = "cannot display an infinite number";

inline constexpr std::string_view kUnexpectedBefore = "Error: Unexpected error in operation_callback (";
inline constexpr std::string_view kUnexpectedAfter = ")";

inline constexpr std::array<std::string_view, 5> kShown = {
    kDivideByZero, kNegativeNumber, kNegativeExponent, kNaNToInteger, kFactorial,
};
inline constexpr std::array<std::string_view, 10> kDetails = {
    kResultTooLarge,    kOutOfRange,  kQuotientTooLarge, kComplexQuotient, kIntegerTooLarge,
    kInfinityToInteger, kNoRealValue, kNotOrdered,       kNumberTooLarge,  kInfiniteDisplay,
};

}  // namespace calc::messages
