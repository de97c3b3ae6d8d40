// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/accessibility/text_items.h"

#include <QTextBoundaryFinder>
#include <optional>

namespace calc {

namespace {

// Qt's finder for a boundary that has items within a line; none for a line, a paragraph or no
// boundary.
std::optional<QTextBoundaryFinder::BoundaryType> finder_type(QAccessible::TextBoundaryType boundary) {
    switch (boundary) {
        case QAccessible::CharBoundary: return QTextBoundaryFinder::Grapheme;
        case QAccessible::WordBoundary: return QTextBoundaryFinder::Word;
        case QAccessible::SentenceBoundary: return QTextBoundaryFinder::Sentence;
        default: return std::nullopt;
    }
}

TextItem item(const QString& text, int start, int end) { return {text.mid(start, end - start), start, end}; }

// Whether the finder stands where an item (a word, or the run between two words) starts or ends.
bool at_item_edge(const QTextBoundaryFinder& finder) {
    return (finder.boundaryReasons() & (QTextBoundaryFinder::StartOfItem | QTextBoundaryFinder::EndOfItem)) != 0;
}

// The item holding the character at `offset`, 0 <= offset < size: from the last item edge at or
// before it to the next one after it. Every step moves the finder, and the text's ends are
// edges, so both walks end.
TextItem holding(const QString& text, int offset, QTextBoundaryFinder::BoundaryType type) {
    QTextBoundaryFinder finder(type, text);
    finder.setPosition(offset);
    int start = offset;
    if (!(finder.isAtBoundary() && at_item_edge(finder))) {
        do {
            start = static_cast<int>(finder.toPreviousBoundary());
        } while (start > 0 && !at_item_edge(finder));
        if (start < 0) start = 0;
    }
    finder.setPosition(start);
    int end = start;
    do {
        end = static_cast<int>(finder.toNextBoundary());
    } while (end > 0 && end < text.size() && !at_item_edge(finder));
    if (end <= start || end > text.size()) end = static_cast<int>(text.size());
    return item(text, start, end);
}

bool by_line(QAccessible::TextBoundaryType boundary) {
    return boundary == QAccessible::LineBoundary || boundary == QAccessible::ParagraphBoundary;
}

// The line holding the character at `offset`, 0 <= offset < size, its "\n" included.
TextItem line_holding(const QString& text, int offset) {
    const int start = offset == 0 ? 0 : static_cast<int>(text.lastIndexOf(QLatin1Char('\n'), offset - 1)) + 1;
    const qsizetype newline = text.indexOf(QLatin1Char('\n'), offset);
    const int end = newline < 0 ? static_cast<int>(text.size()) : static_cast<int>(newline) + 1;
    return item(text, start, end);
}

// The offset itself, -1 made the end; nothing for one outside the text.
std::optional<int> valid_offset(const QString& text, int offset) {
    if (offset == -1) offset = static_cast<int>(text.size());
    if (text.isEmpty() || offset < 0 || offset > text.size()) return std::nullopt;
    return offset;
}

}  // namespace

TextItem text_item_at(const QString& text, int offset, QAccessible::TextBoundaryType boundary) {
    const std::optional<int> at = valid_offset(text, offset);
    if (!at) return {};
    if (by_line(boundary)) return line_holding(text, *at == text.size() ? *at - 1 : *at);
    const auto type = finder_type(boundary);
    if (!type) return item(text, 0, static_cast<int>(text.size()));
    if (*at == text.size()) {
        if (*type == QTextBoundaryFinder::Grapheme) return {};
        return holding(text, *at - 1, *type);
    }
    return holding(text, *at, *type);
}

TextItem text_item_before(const QString& text, int offset, QAccessible::TextBoundaryType boundary) {
    const std::optional<int> at = valid_offset(text, offset);
    if (at && by_line(boundary)) {
        const int start = line_holding(text, *at == text.size() ? *at - 1 : *at).start;
        return start <= 0 ? TextItem{} : line_holding(text, start - 1);
    }
    const auto type = finder_type(boundary);
    if (!at || !type) return {};
    const int start = *at == text.size() ? *at : holding(text, *at, *type).start;
    if (start <= 0) return {};
    return holding(text, start - 1, *type);
}

TextItem text_item_after(const QString& text, int offset, QAccessible::TextBoundaryType boundary) {
    const std::optional<int> at = valid_offset(text, offset);
    if (at && by_line(boundary)) {
        if (*at == text.size()) return {};
        const int end = line_holding(text, *at).end;
        return end >= text.size() ? TextItem{} : line_holding(text, end);
    }
    const auto type = finder_type(boundary);
    if (!at || !type || *at == text.size()) return {};
    const int end = holding(text, *at, *type).end;
    if (end >= text.size()) return {};
    return holding(text, end, *type);
}

}  // namespace calc
