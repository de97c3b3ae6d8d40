// SPDX-License-Identifier: GPL-3.0-or-later
// Qt limit: Qt's own QAccessibleTextInterface::textAtOffset never returns for a word or a
// sentence at the text's end (Qt 6.4 and 6.8: the window freezes). No Qt release is known to
// lift it.
// The items of a text that a screen reader asks for by offset: the character, word, sentence
// or line at, before or after an offset (Qt's text boundaries). A line runs to and includes its
// "\n"; a text without one is one line, as is a paragraph here. No boundary is the whole
// text. An offset of -1 is the text's end. At the end, the item at the offset is the last one
// (none for a character); an item that does not exist is empty, from -1 to -1.
#pragma once

#include <QAccessible>
#include <QString>

namespace calc {

struct TextItem {
    QString text;
    int start = -1;
    int end = -1;
};

TextItem text_item_at(const QString& text, int offset, QAccessible::TextBoundaryType boundary);
TextItem text_item_before(const QString& text, int offset, QAccessible::TextBoundaryType boundary);
TextItem text_item_after(const QString& text, int offset, QAccessible::TextBoundaryType boundary);

}  // namespace calc
