// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/spoken.h"

#include <array>
#include <utility>

#include "engine/calculator.h"
#include "engine/vocabulary.h"

namespace calc {

namespace {

// Compares with the ASCII digits only, so no byte of a multi-byte character is taken for a digit.
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The operators as words, longest first where one begins another.
constexpr std::array<std::pair<std::string_view, std::string_view>, 6> kOperators = {{
    {keys::kPlus, "plus"},
    {keys::kMinus, "minus"},
    {keys::kTimes, "times"},
    {keys::kDivide, "divided by"},
    {keys::kModulo, "mod"},
    {keys::kPower, "to the power"},
}};

// "1st", "2nd", "3rd", "4th", "11th", "12th", "13th", "21st" ...
std::string ordinal(std::string_view digits) {
    // Needs at least one digit, since the last one is read unconditionally.
    const std::size_t n = digits.size();
    const char last = digits[n - 1];
    // A 1 in the tens place overrides the last digit: "11" and "112" take "th", while "21" takes
    // "st" and "102" takes "nd".
    const bool teen = n >= 2 && digits[n - 2] == '1';
    const char* suffix = teen ? "th" : last == '1' ? "st" : last == '2' ? "nd" : last == '3' ? "rd" : "th";
    return std::string(digits) + suffix;
}

// Turns a text into words by consuming `rest_` from the front and appending to `out_`. Each step
// removes at least one character, so the loop in words() ends. `rest_` is a view, so the text must
// outlive the Speaker. Parts of complex numbers, quoted operators and digits after an error are
// read by Speakers of their own.
class Speaker {
public:
    explicit Speaker(std::string_view text) : rest_(text) {}

    std::string words() {
        while (!rest_.empty()) step();
        return out_;
    }

private:
    // Separates words by one space. After step() has cut a degree off, `out_` may already end in a
    // space, as "2 plus " does, and then none is added.
    void say(std::string_view word) {
        if (!out_.empty() && out_.back() != ' ') out_ += ' ';
        out_ += word;
    }

    // A number at the start of `rest_`: digits with a point, an exponent, nan or inf; a
    // trailing "j" makes it imaginary.
    std::string number() {
        std::string spoken;
        // Both words have three letters, which is what is removed below.
        if (rest_.starts_with("nan") || rest_.starts_with("inf")) {
            spoken = rest_.starts_with("nan") ? "not a number" : "infinity";
            rest_.remove_prefix(3);
        } else {
            std::size_t end = 0;
            while (end < rest_.size() && (is_digit(rest_[end]) || rest_[end] == '.')) ++end;
            // Not empty, as step() calls number() only at a digit, a point, "nan" or "inf"; back()
            // and front() below rely on that.
            const std::string_view mantissa = rest_.substr(0, end);
            // The lone point is tested first because it would also match the two cases after it.
            // "1." becomes "1 point", ".5" becomes "point 5", and "2.5" stays as it is.
            if (mantissa == ".") {
                spoken = "point";
            } else if (mantissa.back() == '.') {
                spoken = std::string(mantissa.substr(0, end - 1)) + " point";
            } else if (mantissa.front() == '.') {
                spoken = "point " + std::string(mantissa.substr(1));
            } else {
                spoken = std::string(mantissa);
            }
            rest_.remove_prefix(end);
            exponent(spoken);
        }
        // Checked after the exponent, since the "j" comes last: "2e+20j" is "2 times 10 to the 20
        // j".
        if (rest_.starts_with("j")) {
            spoken += " j";
            rest_.remove_prefix(1);
        }
        return spoken;
    }

    // "e-05" after a mantissa: "times 10 to the minus 5".
    void exponent(std::string& spoken) {
        // Unless an "e" is followed by digits, with or without a sign, `rest_` and `spoken` stay
        // untouched and the "e" is left for step() to copy.
        if (rest_.size() < 2 || rest_[0] != 'e') return;
        std::size_t at = 1;
        const bool negative = rest_[at] == '-';
        if (rest_[at] == '-' || rest_[at] == '+') ++at;
        std::size_t end = at;
        while (end < rest_.size() && is_digit(rest_[end])) ++end;
        if (end == at) return;
        // Leading zeros go, but one digit stays: "05" becomes "5" and "00" becomes "0".
        std::string_view digits = rest_.substr(at, end - at);
        while (digits.size() > 1 && digits.front() == '0') digits.remove_prefix(1);
        spoken += std::string(" times 10 to the ") + (negative ? "minus " : "") + std::string(digits);
        rest_.remove_prefix(end);
    }

    // "(a+bj)": "a, plus b j".
    bool complex() {
        // Nothing is consumed until the whole form has been recognized, so on false step() can go
        // on with the same text and copy the parenthesis as it is.
        if (!rest_.starts_with("(")) return false;
        const std::size_t close = rest_.find(')');
        if (close == std::string_view::npos) return false;
        const std::string_view inside = rest_.substr(1, close - 1);
        std::size_t sign = std::string_view::npos;
        // The last sign that does not belong to an exponent separates the parts. Starting at 1
        // skips the sign of the real part. In "1e-05-2j" the first "-" follows an "e", so the
        // second one splits it: "1 times 10 to the minus 5, minus 2 j".
        for (std::size_t i = 1; i < inside.size(); ++i)
            if ((inside[i] == '+' || inside[i] == '-') && inside[i - 1] != 'e') sign = i;
        if (sign == std::string_view::npos) return false;
        say(Speaker(inside.substr(0, sign)).words() + ",");
        say(inside[sign] == '+' ? "plus" : "minus");
        say(Speaker(inside.substr(sign + 1)).words());
        rest_.remove_prefix(close + 1);
        return true;
    }

    // Reads one item from the front of `rest_`, which must not be empty. Complex numbers are tried
    // first, as their parenthesis would otherwise be copied as an ordinary character.
    void step() {
        if (complex()) return;
        if (is_digit(rest_.front()) || rest_.front() == '.' || rest_.starts_with("nan") || rest_.starts_with("inf")) {
            // Kept exactly as it was said, so that a root sign right after it can find it at the
            // end of `out_` and say it again as the degree.
            last_number_ = number();
            say(last_number_);
            return;
        }
        if (rest_.starts_with(keys::kRoot)) {
            rest_.remove_prefix(keys::kRoot.size());
            // The degree comes before: "3ⁿ√8" is "3rd root of 8", "2.5ⁿ√8" "root of degree 2.5 of 8".
            const std::string degree = last_number_;
            // The degree has already been said as a plain number, so it is cut off and repeated in
            // its new form. For "2+3ⁿ√8", "2 plus 3" is cut to "2 plus " and becomes "2 plus 3rd
            // root of", then "8". Without a number before the sign it is just "root of".
            if (!degree.empty() && out_.ends_with(degree)) {
                out_.resize(out_.size() - degree.size());
                // Only a degree made of digits alone has an ordinal; a point or an exponent leads
                // to the other form.
                if (degree.find_first_not_of("0123456789") == std::string::npos) {
                    say(ordinal(degree) + " root of");
                } else {
                    say("root of degree " + degree + " of");
                }
            } else {
                say("root of");
            }
            last_number_.clear();
            return;
        }
        for (const auto& [symbol, word] : kOperators) {
            if (!rest_.starts_with(symbol)) continue;
            say(word);
            rest_.remove_prefix(symbol.size());
            // With an operator in between, the number can no longer be the degree of a following
            // root.
            last_number_.clear();
            return;
        }
        // Anything else, as it is, a character at a time.
        std::size_t length = 1;
        while (length < rest_.size() && (static_cast<unsigned char>(rest_[length]) & 0xC0) == 0x80) ++length;
        // The continuation bytes are taken along, so a UTF-8 character is never split. No space is
        // put before it: "5x!" stays "5x!".
        out_ += rest_.substr(0, length);
        rest_.remove_prefix(length);
        last_number_.clear();
    }

    std::string_view rest_;
    std::string out_;
    std::string last_number_;  // the number said last, when nothing came after it
};

// An error message's words: "operation_callback" as "operation callback", a detail in
// parentheses after a comma, a quoted operator as its word.
std::string message_words(std::string_view message) {
    std::string out;
    for (std::size_t i = 0; i < message.size(); ++i) {
        const char c = message[i];
        if (c == '_') {
            out += ' ';
        } else if (c == '(') {
            while (!out.empty() && out.back() == ' ') out.pop_back();
            // The spaces before the parenthesis were removed so that the comma follows the word
            // directly. The closing parenthesis is dropped.
            out += ", ";
        } else if (c == ')') {
        } else if (c == '\'') {
            // A quote without a partner is dropped and the text after it is read on as usual. With
            // one, "'×'" becomes "times" and the loop resumes behind the closing quote.
            const std::size_t close = message.find('\'', i + 1);
            if (close == std::string_view::npos) continue;
            out += Speaker(message.substr(i + 1, close - i - 1)).words();
            i = close;
        } else if (c == '-' && i > 0 && message[i - 1] != ' ') {
            out += ' ';  // "non-negative"
        } else {
            out += c;
        }
    }
    return out;
}

// Digits typed after an error text of an operator key come after it on the display.
std::string with_digits(std::string words, std::string_view digits) {
    // The digits are read as a number of their own, so a point among them is spoken as well.
    if (!digits.empty()) words += ", " + Speaker(digits).words();
    return words;
}

}  // namespace

std::string spoken_text(std::string_view text) {
    if (text == kFailureText) return "Error: the key failed";
    if (text.starts_with("Error- ")) {  // "Error- divide by zero."
        // In this form the first point ends the message, and what follows it was typed: "Error-
        // divide by zero.5" becomes "Error: divide by zero, 5". Without a point the whole text is
        // message.
        const std::size_t point = text.find('.');
        const std::size_t end = point == std::string_view::npos ? text.size() : point;
        const std::string_view digits = point == std::string_view::npos ? "" : text.substr(point + 1);
        return with_digits("Error: " + message_words(text.substr(7, end - 7)), digits);
    }
    if (text.starts_with("Error: ")) {
        // This form has no end mark, so the typed part is found from the back, as the trailing
        // digits and points. The limit of 7 is the length of the prefix, which is never cut into.
        std::size_t end = text.size();
        while (end > 7 && (is_digit(text[end - 1]) || text[end - 1] == '.')) --end;
        return with_digits("Error: " + message_words(text.substr(7, end - 7)), text.substr(end));
    }
    return Speaker(text).words();
}

}  // namespace calc
