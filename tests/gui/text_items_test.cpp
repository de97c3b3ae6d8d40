// SPDX-License-Identifier: GPL-3.0-or-later
// The items a screen reader asks the display for by offset: a table of rows, then every offset
// and boundary of a few display texts, and the display itself asked at its text's end.
#include "desktop/accessibility/text_items.h"

#include <gtest/gtest.h>
#include <QAccessible>
#include <QLineEdit>
#include <string>
#include <tuple>
#include <vector>

#include "session.h"

namespace calc {
namespace {

// Checks the functions that cut a text into characters, words, lines and larger items for a screen
// reader. The enum names the three questions that can be put about an offset. Two tables fix the
// exact answers for a one-line text and for a text of several lines, a sweep then checks rules
// that hold for whatever item comes back, and the last test asks a live display through its
// accessibility interface. An item is a piece of text with its range, start included and end not,
// and both are -1 when there is none.
enum class Where { At, Before, After };

// Turns the question into data, so that a table row or a loop can choose which of the three
// functions is called.
TextItem ask(Where where, const QString& text, int offset, QAccessible::TextBoundaryType boundary) {
    switch (where) {
        case Where::At: return text_item_at(text, offset, boundary);
        case Where::Before: return text_item_before(text, offset, boundary);
        case Where::After: return text_item_after(text, offset, boundary);
    }
    // Each enumerator returns above, so this is reached only by a value outside the three, which
    // the language allows an enum to hold.
    return {};
}

// The text is 4 characters long: "12" covers 0 to 2, the sign 2 to 3 and "3" 3 to 4. Before and
// After count from the item that holds the offset, not from the offset itself: After 0 by word
// gives the sign at 2, and Before 1 by word gives nothing, because "12" already starts the text.
// The end, offset 4, is past the last word, so Before gives "3" there.
TEST(TextItems, TheItemAtBeforeAndAfterAnOffset) {
    constexpr auto Char = QAccessible::CharBoundary;
    constexpr auto Word = QAccessible::WordBoundary;
    constexpr auto Line = QAccessible::LineBoundary;
    const QString t = QStringLiteral("12\u00d73");
    // A row holds the question, offset and boundary, then the expected text, start and end; an
    // empty text with -1 twice expects no item.
    const std::vector<std::tuple<Where, int, QAccessible::TextBoundaryType, std::string, int, int>> rows = {
        {Where::At, 0, Word, "12", 0, 2},
        {Where::At, 1, Word, "12", 0, 2},
        {Where::At, 2, Word, "\u00d7", 2, 3},
        {Where::At, 4, Word, "3", 3, 4},   // at the end: the last word (Qt's own never returns)
        {Where::At, -1, Word, "3", 3, 4},  // -1 is the end
        {Where::At, 5, Word, "", -1, -1},
        {Where::At, -2, Word, "", -1, -1},
        {Where::At, 1, Char, "2", 1, 2},
        {Where::At, 4, Char, "", -1, -1},
        {Where::At, 2, Line, "12\u00d73", 0, 4},
        {Where::At, 4, QAccessible::SentenceBoundary, "12\u00d73", 0, 4},
        {Where::Before, 3, Word, "\u00d7", 2, 3},
        {Where::Before, 4, Word, "3", 3, 4},
        {Where::Before, 1, Word, "", -1, -1},
        {Where::Before, 3, Char, "\u00d7", 2, 3},
        {Where::Before, 2, Line, "", -1, -1},
        {Where::After, 0, Word, "\u00d7", 2, 3},
        {Where::After, 2, Word, "3", 3, 4},
        {Where::After, 3, Word, "", -1, -1},
        {Where::After, 4, Word, "", -1, -1},
        {Where::After, 0, Char, "2", 1, 2},
    };
    for (const auto& [where, offset, boundary, text, start, end] : rows) {
        // Text and range are compared together, so the right characters with a wrong range fail
        // too.
        const TextItem got = ask(where, t, offset, boundary);
        EXPECT_EQ(std::make_tuple(got.text.toStdString(), got.start, got.end), std::make_tuple(text, start, end))
            << static_cast<int>(where) << " offset " << offset << " boundary " << boundary;
    }
    EXPECT_EQ(text_item_at(QString(), 0, Word).start, -1) << "an empty text has no item";
}

// A text of several lines, as the help text is: each line with its "\n", as GTK gives one.
TEST(TextItems, TheLinesOfATextOfSeveralLines) {
    constexpr auto Line = QAccessible::LineBoundary;
    // The newlines are at 5, 12 and 13, so the lines cover 0 to 6, 6 to 13, 13 to 14 and 14 to 17,
    // and the empty line is an item of its own. The end, 17, belongs to "end", so Before 17 gives
    // the empty line; by word, Before the end gives the last word instead.
    const QString t = QStringLiteral("Basic\n  -one\n\nend");
    const std::vector<std::tuple<Where, int, std::string, int, int>> rows = {
        {Where::At, 0, "Basic\n", 0, 6},   {Where::At, 5, "Basic\n", 0, 6},      {Where::At, 6, "  -one\n", 6, 13},
        {Where::At, 13, "\n", 13, 14},     {Where::At, 14, "end", 14, 17},       {Where::At, 17, "end", 14, 17},
        {Where::At, -1, "end", 14, 17},    {Where::Before, 3, "", -1, -1},       {Where::Before, 8, "Basic\n", 0, 6},
        {Where::Before, 17, "\n", 13, 14}, {Where::After, 0, "  -one\n", 6, 13}, {Where::After, 13, "end", 14, 17},
        {Where::After, 15, "", -1, -1},    {Where::After, 17, "", -1, -1},
    };
    for (const auto& [where, offset, text, start, end] : rows) {
        const TextItem got = ask(where, t, offset, Line);
        EXPECT_EQ(std::make_tuple(got.text.toStdString(), got.start, got.end), std::make_tuple(text, start, end))
            << static_cast<int>(where) << " offset " << offset;
    }
}

// Every offset from before the text to past it, every boundary and question: an item is a
// piece of the text, and the item at an offset inside the text holds it.
TEST(TextItems, EveryOffsetOfDisplayTextsGivesAPieceOfTheText) {
    // Adds shapes that the tables lack, such as a one-character text, a long number with
    // exponents, spaces at the end and a newline as the last character.
    const std::vector<QString> texts = {
        QStringLiteral("0"),
        QStringLiteral("-"),
        QStringLiteral("36+"),
        QStringLiteral("Error- divide by zero."),
        QStringLiteral("Error: Factorial requires a non-negative integer-9"),
        QStringLiteral("(1.7319121124709868e-16+2.8284271247461903j)"),
        QStringLiteral("2\u207f\u221a 8 mod  "),
        QStringLiteral("Basic\n  -one\n\nend\n"),
    };
    for (const QString& t : texts) {
        // Takes in -1, which stands for the end, and offsets outside the text on both sides.
        for (int offset = -3; offset <= t.size() + 2; ++offset) {
            for (const auto boundary :
                 {QAccessible::CharBoundary, QAccessible::WordBoundary, QAccessible::SentenceBoundary,
                  QAccessible::ParagraphBoundary, QAccessible::LineBoundary, QAccessible::NoBoundary}) {
                for (const Where where : {Where::At, Where::Before, Where::After}) {
                    const TextItem got = ask(where, t, offset, boundary);
                    // Names the failing combination, as four nested loops lead to the checks
                    // below.
                    const std::string row = t.toStdString() + " offset " + std::to_string(offset) + " boundary " +
                                            std::to_string(boundary) + " question " +
                                            std::to_string(static_cast<int>(where));
                    // Having no item is accepted for each combination, but then the range and the
                    // text must both say so, and the checks of position below do not apply.
                    if (got.start == -1) {
                        EXPECT_EQ(got.end, -1) << row;
                        EXPECT_TRUE(got.text.isEmpty()) << row;
                        continue;
                    }
                    // These stop the test on failure, because the mid() that follows is a fair
                    // comparison only for a range that is not empty and lies within the text.
                    ASSERT_GE(got.start, 0) << row;
                    ASSERT_LT(got.start, got.end) << row;
                    ASSERT_LE(got.end, t.size()) << row;
                    EXPECT_EQ(got.text, t.mid(got.start, got.end - got.start)) << row;
                    // The end and -1 are left out because an item may be given there without
                    // holding the offset: At 4 in the first table's text answers 3 to 4.
                    const bool inside = offset >= 0 && offset < t.size();
                    if (where == Where::At && inside) {
                        EXPECT_LE(got.start, offset) << row;
                        EXPECT_GT(got.end, offset) << row;
                    }
                    // Neither neighbour may hold the character asked about: the one before stops
                    // at or ahead of the offset, and the one after starts beyond it.
                    if (where == Where::Before && inside) {
                        EXPECT_LE(got.end, offset) << row;
                    }
                    if (where == Where::After && inside) {
                        EXPECT_GT(got.start, offset) << row;
                    }
                }
            }
        }
    }
}

TEST(TextItems, TheDisplayAnswersAWordAtItsTextsEnd) {
    testing::Session s;
    s.type("4 2");
    QAccessibleInterface* display = QAccessible::queryAccessibleInterface(s.root().display());
    ASSERT_NE(display, nullptr);
    ASSERT_NE(display->textInterface(), nullptr);
    int start = 0;
    int end = 0;
    // Offset 2 is the end of "42", where no character stands, and the answer is still the last
    // word, 0 to 2.
    EXPECT_EQ(display->textInterface()->textAtOffset(2, QAccessible::WordBoundary, &start, &end), "42");
    EXPECT_EQ(std::make_pair(start, end), std::make_pair(0, 2));
    // Here -1 is taken as the end, 2, so the character before it is the "2" at 1.
    EXPECT_EQ(display->textInterface()->textBeforeOffset(-1, QAccessible::CharBoundary, &start, &end), "2");
}

}  // namespace
}  // namespace calc
