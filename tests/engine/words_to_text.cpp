// SPDX-License-Identifier: GPL-3.0-or-later
#include "words_to_text.h"

#include <array>
#include <utility>
#include <vector>

#include "engine/spoken.h"

namespace calc::testing {

namespace {

using Words = std::vector<std::string>;

// Cuts at each single space. An empty text gives no words. A leading or doubled space gives an
// empty word, which no rule of the Listener accepts, so irregular spacing makes the reading fail
// instead of being passed over.
Words split(std::string_view text) {
    Words out;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t space = text.find(' ', at);
        const std::size_t end = space == std::string_view::npos ? text.size() : space;
        out.emplace_back(text.substr(at, end - at));
        at = end + 1;
    }
    return out;
}

bool all_digits(std::string_view w) { return !w.empty() && w.find_first_not_of("0123456789") == std::string::npos; }

// A number word: digits with decimal points between digits.
bool number_word(std::string_view w) {
    // Ruling out a point at either end also keeps w[i - 1] below within the word.
    if (w.empty() || w.front() == '.' || w.back() == '.') return false;
    for (std::size_t i = 0; i < w.size(); ++i) {
        if (w[i] == '.' ? w[i - 1] == '.' : (w[i] < '0' || w[i] > '9')) return false;
    }
    return true;
}

// Restores the zero that the words leave out: "5" becomes "05", while "16" and "300" stay as they
// are.
std::string two_digits(std::string d) { return d.size() < 2 ? "0" + d : d; }

// Encodes in one to three bytes, which covers code points up to 0xFFFF: 0xD7 becomes C3 97.
std::string utf8(unsigned long cp) {
    std::string s;
    if (cp < 0x80) {
        s += static_cast<char>(cp);
    } else if (cp < 0x800) {
        s += static_cast<char>(0xC0 | (cp >> 6));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        s += static_cast<char>(0xE0 | (cp >> 12));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return s;
}

// A recursive descent reader over the words from at_ up to end_. The small readers move at_ past
// what they accept and leave it in place when they find no match, so the next rule can try the
// same words.
class Listener {
public:
    Listener(const Words& w, std::size_t from, std::size_t to) : w_(w), at_(from), end_(to) {}

    // Tries a complex number once, at the start, then joins pieces until the range is used up. One
    // piece that cannot be read voids the whole text; an empty range gives an empty text.
    std::optional<std::string> text() {
        std::string out = complex().value_or("");
        while (at_ < end_) {
            auto piece = next();
            if (!piece) return std::nullopt;
            out += *piece;
        }
        return out;
    }

private:
    bool is(std::initializer_list<std::string_view> phrase) const {
        std::size_t i = at_;
        for (const std::string_view word : phrase)
            if (i >= end_ || w_[i++] != word) return false;
        return true;
    }
    // Takes the whole phrase or nothing.
    bool take(std::initializer_list<std::string_view> phrase) {
        if (!is(phrase)) return false;
        at_ += phrase.size();
        return true;
    }

    // "times 10 to the minus 5" after a number: "e-05".
    std::optional<std::string> exponent() {
        if (!is({"times", "10", "to", "the"})) return std::nullopt;
        std::size_t i = at_ + 4;
        const bool minus = i < end_ && w_[i] == "minus";
        if (minus) ++i;
        // "times 10 to the" can also begin a product: in "12 times 10 to the power 2" the next
        // word is "power", so nothing is consumed and "times" is read as the operator.
        if (i >= end_ || !all_digits(w_[i])) return std::nullopt;
        at_ = i + 1;
        return std::string("e") + (minus ? "-" : "+") + two_digits(w_[i]);
    }

    // One number: digits with its exponent, "not a number" or "infinity".
    std::optional<std::string> number() {
        if (take({"not", "a", "number"})) return "nan";
        if (take({"infinity"})) return "inf";
        if (at_ >= end_ || !number_word(w_[at_])) return std::nullopt;
        std::string n = w_[at_++];
        if (auto e = exponent()) n += *e;
        return n;
    }

    // A complex number comes only first, as a result or the first operand: "[minus] a
    // plus|minus b j"; typed numbers have no "j".
    std::optional<std::string> complex() {
        const std::size_t start = at_;
        std::string out = "(";
        if (take({"minus"})) out += "-";
        auto real = number();
        if (real && at_ < end_ && (w_[at_] == "plus" || w_[at_] == "minus")) {
            out += *real + (w_[at_++] == "plus" ? "+" : "-");
            auto imaginary = number();
            if (imaginary && take({"j"})) return out + *imaginary + "j)";
        }
        // Without the closing "j" this was ordinary arithmetic: "7 minus 9" goes back to the 7 and
        // is read piece by piece.
        at_ = start;
        return std::nullopt;
    }

    // The order of the rules matters: numbers come before the phrases, and "root of degree" before
    // "root of", which would otherwise match its first two words and strand "degree".
    std::optional<std::string> next() {
        static constexpr std::array<std::pair<std::string_view, std::string_view>, 10> kPhrases = {{
            {"divided by", "\u00F7"},
            {"to the power", "x\u207F"},
            {"times", "\u00D7"},
            {"plus", "+"},
            {"minus", "-"},
            {"mod", "mod"},
            {"point", "."},
            {"open parenthesis", "("},
            {"close parenthesis", ")"},
            {"superscript n", "\u207F"},
        }};
        if (auto n = number()) return n;
        if (take({"root", "of", "degree"})) {
            std::size_t of = at_;
            while (of < end_ && w_[of] != "of") ++of;
            if (of == end_) return std::nullopt;
            // The degree can take several words, so a second Listener reads those before the next
            // "of": "1 times 10 to the minus 5" gives "1e-05".
            auto degree = Listener(w_, at_, of).text();
            at_ = of + 1;
            if (!degree) return std::nullopt;
            return *degree + "\u207F\u221A";
        }
        if (take({"root", "of"})) return "\u207F\u221A";
        if (take({"root", "sign"})) return "\u221A";
        if (take({"space"})) return " ";
        if (take({"character"})) {
            // The word after "character" is the code point in decimal: 33 gives "!".
            if (at_ >= end_ || !all_digits(w_[at_])) return std::nullopt;
            return utf8(std::stoul(w_[at_++]));
        }
        for (const auto& [phrase, text] : kPhrases) {
            const Words p = split(phrase);
            std::size_t i = at_;
            bool match = true;
            for (const std::string& word : p) match = match && i < end_ && w_[i++] == word;
            if (!match) continue;
            at_ = i;
            return std::string(text);
        }
        const std::string& w = w_[at_];
        // "3rd root of": the degree as an ordinal.
        if (w.size() > 2 && all_digits(std::string_view(w).substr(0, w.size() - 2)) && at_ + 2 < end_ + 0 &&
            w_[at_ + 1] == "root" && w_[at_ + 2] == "of") {
            at_ += 3;
            // The last two letters are dropped without a look at which they are, so "3rd" and
            // "11th" give 3 and 11. A minus before the ordinal was already read as a piece of its
            // own.
            return w.substr(0, w.size() - 2) + "\u207F\u221A";
        }
        // Single letters spell out what is left of a cut operator: "4 m o" gives "4mo".
        if (w.size() == 1 && ((w[0] >= 'a' && w[0] <= 'z') || (w[0] >= 'A' && w[0] <= 'Z'))) {
            ++at_;
            return w;
        }
        return std::nullopt;
    }

    // Borrowed, so the words must outlive the Listener; the one for a root's degree shares them.
    const Words& w_;
    std::size_t at_;
    std::size_t end_;
};

// Drops the last `n` code points of a UTF-8 text.
std::string cut(std::string text, std::size_t n) {
    // Bytes of the form 10xxxxxx continue a character, so they go first and then the byte that
    // leads them: "×" is two bytes but counts once. A count beyond the length leaves an empty
    // text.
    while (n-- > 0 && !text.empty()) {
        while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80) text.pop_back();
        if (!text.empty()) text.pop_back();
    }
    return text;
}

}  // namespace

// Reverses spoken_text in three steps: find the failure text the words begin with, shorten it if
// they say that characters were removed, then let a Listener read the remainder. Without a failure
// text the Listener gets all the words.
std::optional<std::string> text_of_words(std::string_view words) {
    const Words w = split(words);
    // A failure text first: the longest whose words begin the words.
    std::string error;
    std::size_t at = 0;
    for (const std::string& e : error_texts()) {
        const Words ew = split(spoken_text(e));
        // A match must be longer than the best so far, so the longest wins and the first of equal
        // length stays.
        if (ew.size() <= at || ew.size() > w.size() || !std::equal(ew.begin(), ew.end(), w.begin())) continue;
        // More words may follow a failure text just as its "with ... removed" or "followed by"
        // part; anything else means that the match was a mere beginning.
        if (ew.size() < w.size() && w[ew.size()] != "with" && w[ew.size()] != "followed") continue;
        error = e;
        at = ew.size();
    }
    if (!error.empty() && at + 4 <= w.size() && w[at] == "with" && w[at + 1] == "its" && w[at + 2] == "last") {
        if (w[at + 3] == "character" && at + 5 <= w.size() && w[at + 4] == "removed") {
            error = cut(error, 1);
            at += 5;
        } else if (all_digits(w[at + 3]) && at + 6 <= w.size() && w[at + 4] == "characters" && w[at + 5] == "removed") {
            error = cut(error, std::stoul(w[at + 3]));
            at += 6;
        } else {
            return std::nullopt;
        }
    }
    if (!error.empty() && at < w.size()) {
        // "followed by" needs at least one word after it. In "Error divide by zero followed by 12"
        // at is 4, and moving it by 2 leaves "12" to read.
        if (at + 2 >= w.size() || w[at] != "followed" || w[at + 1] != "by") return std::nullopt;
        at += 2;
    }
    auto rest = Listener(w, at, w.size()).text();
    if (!rest) return std::nullopt;
    return error + *rest;
}

// Accepts ASCII letters and digits, single spaces between words, and a point with a digit on both
// sides. The tests on i come first in each condition because they keep the looks at the
// neighbouring characters in range.
bool plain_words(std::string_view words) {
    if (words.empty()) return false;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const char c = words[i];
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        (c == ' ' && i > 0 && i + 1 < words.size() && words[i - 1] != ' ') ||
                        (c == '.' && i > 0 && i + 1 < words.size() && words[i - 1] >= '0' && words[i - 1] <= '9' &&
                         words[i + 1] >= '0' && words[i + 1] <= '9');
        if (!ok) return false;
    }
    return true;
}

}  // namespace calc::testing
