// SPDX-License-Identifier: GPL-3.0-or-later
// The calculator's key values, one table: each key's kind, its operator's calculation
// notation and what a screen reader calls it. A key value is the keypad label, which is
// also the operator's display notation.
#pragma once

#include <array>
#include <string_view>

namespace calc::keys {

inline constexpr std::string_view kPlus = "+";
inline constexpr std::string_view kMinus = "-";
inline constexpr std::string_view kTimes = "\u00D7";   // ×
inline constexpr std::string_view kDivide = "\u00F7";  // ÷
inline constexpr std::string_view kModulo = "mod";
inline constexpr std::string_view kPower = "x\u207F";      // xⁿ
inline constexpr std::string_view kRoot = "\u207F\u221A";  // ⁿ√
inline constexpr std::string_view kSquare = "x\u00B2";     // x²
inline constexpr std::string_view kSquareRoot = "\u221A";  // √
inline constexpr std::string_view kFactorial = "x!";
inline constexpr std::string_view kPoint = ".";
inline constexpr std::string_view kEquals = "=";
inline constexpr std::string_view kClear = "CE";
inline constexpr std::string_view kBackspace = "\u232B";  // ⌫

enum class Kind { entry, binary, unary, control };

struct Key {
    std::string_view value;  // the label, and the operator's display notation
    Kind kind;
    std::string_view calc;  // calculation notation; empty for entry and control keys
    std::string_view name;  // the accessible name
};

// Binary operators come in the order in which an expression's trailing operator is tested.
inline constexpr std::array<Key, 24> vocabulary = {{
    {kPlus, Kind::binary, "+", "plus"},
    {kMinus, Kind::binary, "-", "minus"},
    {kTimes, Kind::binary, "*", "multiply"},
    {kDivide, Kind::binary, "/", "divide"},
    {kModulo, Kind::binary, "%", "modulo"},
    {kPower, Kind::binary, "x^", "x to the power n"},
    {kRoot, Kind::binary, "^\u221A", "nth root of x"},
    {kSquare, Kind::unary, "x^2", "square"},
    {kSquareRoot, Kind::unary, "\u221A", "square root"},
    {kFactorial, Kind::unary, "x!", "factorial"},
    {"0", Kind::entry, "", "zero"},
    {"1", Kind::entry, "", "one"},
    {"2", Kind::entry, "", "two"},
    {"3", Kind::entry, "", "three"},
    {"4", Kind::entry, "", "four"},
    {"5", Kind::entry, "", "five"},
    {"6", Kind::entry, "", "six"},
    {"7", Kind::entry, "", "seven"},
    {"8", Kind::entry, "", "eight"},
    {"9", Kind::entry, "", "nine"},
    {kPoint, Kind::entry, "", "decimal point"},
    {kEquals, Kind::control, "", "equals"},
    {kClear, Kind::control, "", "clear"},
    {kBackspace, Kind::control, "", "backspace"},
}};

// The table's row for a key value, or null for a text that is no key.
constexpr const Key* find(std::string_view value) {
    for (const Key& k : vocabulary)
        if (k.value == value) return &k;
    return nullptr;
}

// The key value that a typed or pasted character stands for: "*" for "×" and "/" for "÷",
// the characters of the keyboard (and of the calculation notation); any other text as it is.
constexpr std::string_view alias_of(std::string_view character) {
    if (character == "*") return kTimes;
    if (character == "/") return kDivide;
    return character;
}

// Whether a text is a key value. Unlike find, it also works in static assertions.
constexpr bool is_key(std::string_view value) {
    for (const Key& k : vocabulary)
        if (k.value == value) return true;
    return false;
}

// The calculation notation of an operator key, looked up while compiling.
consteval std::string_view calc_notation(std::string_view value) {
    for (const Key& k : vocabulary)
        if (k.value == value && !k.calc.empty()) return k.calc;
    throw "not an operator key";  // a compile error, as the call is evaluated while compiling
}

}  // namespace calc::keys
