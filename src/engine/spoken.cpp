// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/spoken.h"

#include <array>
#include <utility>
#include <vector>

#include "engine/calculator.h"
#include "engine/vocabulary.h"
#include "numbers/messages.h"

namespace calc {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Code points in a UTF-8 text.
std::size_t characters(std::string_view text) {
    std::size_t n = 0;
    for (const char c : text) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    return n;
}

// The operators as words, longest first where one begins another.
constexpr std::array<std::pair<std::string_view, std::string_view>, 6> kOperators = {{
    {keys::kPlus, "plus"},
    {keys::kMinus, "minus"},
    {keys::kTimes, "times"},
    {keys::kDivide, "divided by"},
    {keys::kModulo, "mod"},
    {keys::kPower, "to the power"},
}};

// Characters that are no key's and no number's, by name.
constexpr std::array<std::pair<std::string_view, std::string_view>, 5> kMarks = {{
    {"(", "open parenthesis"},
    {")", "close parenthesis"},
    {"\u207F", "superscript n"},
    {"\u221A", "root sign"},
    {" ", "space"},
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

// An exponent as the display writes one: a sign and two digits, or three not led by a zero
// ("e-05", "e+300"), not followed by a further digit. A shorter or longer one is a
// cut or typed-on text, said as its characters.
std::size_t whole_exponent(std::string_view rest) {
    if (rest.size() < 4 || rest[0] != 'e' || (rest[1] != '-' && rest[1] != '+')) return 0;
    std::size_t end = 2;
    while (end < rest.size() && is_digit(rest[end])) ++end;
    const std::size_t digits = end - 2;
    if (digits != 2 && (digits != 3 || rest[2] == '0')) return 0;
    return end;
}

class Speaker {
public:
    explicit Speaker(std::string_view text) : rest_(text) {}

    std::string words() {
        while (!rest_.empty()) step();
        std::string out;
        for (const Token& t : tokens_) {
            if (!out.empty()) out += ' ';
            out += t.words;
        }
        return out;
    }

private:
    struct Token {
        std::string words;
        bool number = false;  // a number, which a following ⁿ√ takes as its degree
        bool whole = false;   // digits alone, said as an ordinal before ⁿ√
    };

    void say(std::string words, bool number = false, bool whole = false) {
        tokens_.push_back({std::move(words), number, whole});
    }
    void take(std::size_t n) { rest_.remove_prefix(n); }

    // Digits and points: a point between two digits is a decimal point and stays in the
    // number; any other point is the word "point".
    void digits_and_points() {
        std::string number;
        bool whole = true;
        const std::string_view text = rest_;
        std::size_t i = 0;
        for (; i < text.size() && (is_digit(text[i]) || text[i] == '.'); ++i) {
            const bool decimal =
                text[i] == '.' && i > 0 && is_digit(text[i - 1]) && i + 1 < text.size() && is_digit(text[i + 1]);
            if (text[i] != '.' || decimal) {
                number += text[i];
                whole = whole && text[i] != '.';
                continue;
            }
            if (!number.empty()) say(std::exchange(number, {}), true, std::exchange(whole, true));
            say("point");
        }
        take(i);
        if (number.empty()) return;
        if (const std::size_t end = whole_exponent(rest_); end != 0) {
            std::string_view digits = rest_.substr(2, end - 2);
            if (digits.front() == '0') digits.remove_prefix(1);
            number += std::string(" times 10 to the ") + (rest_[1] == '-' ? "minus " : "") + std::string(digits);
            whole = false;
            take(end);
        }
        say(std::move(number), true, whole);
    }

    // "(a+bj)", as the display writes a complex number: "a plus b j".
    bool complex() {
        if (!rest_.starts_with("(")) return false;
        const std::size_t close = rest_.find(')');
        if (close == std::string_view::npos) return false;
        const std::string_view inside = rest_.substr(1, close - 1);
        std::size_t sign = std::string_view::npos;
        for (std::size_t i = 1; i < inside.size(); ++i)
            if ((inside[i] == '+' || inside[i] == '-') && inside[i - 1] != 'e') sign = i;
        if (sign == std::string_view::npos || !inside.ends_with("j")) return false;
        const std::string_view real = inside.substr(0, sign);
        const std::string_view imaginary = inside.substr(sign + 1, inside.size() - sign - 2);
        if (!is_one_number(real) || !is_one_number(imaginary)) return false;
        say(Speaker(real).words() + (inside[sign] == '+' ? " plus " : " minus ") + Speaker(imaginary).words() + " j");
        take(close + 1);
        return true;
    }

    // Whether a text is one signed number, said as one: no operator, mark or letter in it.
    static bool is_one_number(std::string_view text) {
        if (text.starts_with("-")) text.remove_prefix(1);
        if (text == "nan" || text == "inf") return true;
        Speaker s(text);
        if (text.empty() || !is_digit(text.front())) return false;
        s.digits_and_points();
        return s.rest_.empty() && s.tokens_.size() == 1;
    }

    // ⁿ√ takes the number said just before it as its degree: "3ⁿ√8" is "3rd root of 8",
    // "2.5ⁿ√8" "root of degree 2.5 of 8".
    void root() {
        if (!tokens_.empty() && tokens_.back().number) {
            const Token degree = tokens_.back();
            tokens_.pop_back();
            say(degree.whole ? ordinal(degree.words) + " root of" : "root of degree " + degree.words + " of");
        } else {
            say("root of");
        }
    }

    void step() {
        if (complex()) return;
        const char c = rest_.front();
        if (is_digit(c) || c == '.') return digits_and_points();
        if (rest_.starts_with("nan") || rest_.starts_with("inf")) {
            say(rest_.starts_with("nan") ? "not a number" : "infinity", true);
            return take(3);
        }
        if (rest_.starts_with(keys::kRoot)) {
            take(keys::kRoot.size());
            return root();
        }
        for (const auto& [symbol, word] : kOperators) {
            if (!rest_.starts_with(symbol)) continue;
            say(std::string(word));
            return take(symbol.size());
        }
        for (const auto& [mark, word] : kMarks) {
            if (!rest_.starts_with(mark)) continue;
            say(std::string(word));
            return take(mark.size());
        }
        if (is_letter(c)) {
            say(std::string(1, c));  // "e" and "j" of a cut number, a cut "mod" or "nan"
            return take(1);
        }
        // Anything else by its code point: "character 8734".
        std::size_t length = 1;
        while (length < rest_.size() && (static_cast<unsigned char>(rest_[length]) & 0xC0) == 0x80) ++length;
        say("character " + std::to_string(code_point(rest_.substr(0, length))));
        take(length);
    }

    static unsigned long code_point(std::string_view utf8) {
        const auto lead = static_cast<unsigned char>(utf8[0]);
        unsigned long value = utf8.size() == 1 ? lead : lead & (0x7FU >> utf8.size());
        for (std::size_t i = 1; i < utf8.size(); ++i)
            value = (value << 6) | (static_cast<unsigned char>(utf8[i]) & 0x3FU);
        return value;
    }

    std::string_view rest_;
    std::vector<Token> tokens_;
};

// A failure text's own words: its punctuation left out, "operation_callback" as "operation
// callback", "non-negative" as "non negative", a quoted operator as its word.
std::string message_words(std::string_view message) {
    if (message == kFailureText) return "Error the key failed";
    std::string out;
    const auto space = [&out] {
        if (!out.empty() && out.back() != ' ') out += ' ';
    };
    for (std::size_t i = 0; i < message.size(); ++i) {
        const char c = message[i];
        if (c == '\'') {
            const std::size_t close = message.find('\'', i + 1);
            if (close == std::string_view::npos) continue;
            space();
            const std::string_view quoted = message.substr(i + 1, close - i - 1);
            const keys::Key* key = keys::find(quoted);
            out += key != nullptr && key->kind == keys::Kind::unary ? std::string(key->name) : Speaker(quoted).words();
            i = close;
        } else if (is_letter(c) || is_digit(c)) {
            out += c;
        } else {
            space();
        }
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

// Whether what follows a failure text can have been typed there: a number, a sign, an
// operator. Anything else means the text is some other one.
bool typed_after(std::string_view rest) {
    if (rest.empty()) return true;
    const char c = rest.front();
    return is_digit(c) || c == '.' || c == '-' || c == '+' || rest.starts_with(keys::kTimes) ||
           rest.starts_with(keys::kDivide) || rest.starts_with(keys::kModulo) || rest.starts_with(keys::kPower) ||
           rest.starts_with(keys::kRoot) || rest.starts_with("\u207F");
}

}  // namespace

const std::vector<std::string>& error_texts() {
    static const std::vector<std::string> texts = [] {
        std::vector<std::string> all(messages::kShown.begin(), messages::kShown.end());
        for (const std::string_view detail : messages::kDetails)
            all.push_back(std::string(messages::kUnexpectedBefore) + std::string(detail) +
                          std::string(messages::kUnexpectedAfter));
        all.emplace_back(kFailureText);
        return all;
    }();
    return texts;
}

std::string spoken_text(std::string_view text) {
    // The failure text that the display's text begins with, whole or cut by ⌫: the one that
    // shares the longest beginning with it.
    const std::string* found = nullptr;
    std::size_t shared = 0;
    for (const std::string& error : error_texts()) {
        std::size_t n = 0;
        while (n < error.size() && n < text.size() && error[n] == text[n]) ++n;
        if (n > shared) found = &error, shared = n;
    }
    if (found != nullptr && typed_after(text.substr(shared))) {
        std::string words = message_words(*found);
        if (const std::size_t cut = characters(std::string_view(*found).substr(shared)); cut == 1) {
            words += " with its last character removed";
        } else if (cut > 1) {
            words += " with its last " + std::to_string(cut) + " characters removed";
        }
        if (shared < text.size()) words += " followed by " + Speaker(text.substr(shared)).words();
        return words;
    }
    if (text.starts_with("Error")) return message_words(text);  // a failure text of no key's
    return Speaker(text).words();
}

}  // namespace calc
