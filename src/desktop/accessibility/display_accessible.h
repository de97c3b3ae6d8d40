// SPDX-License-Identifier: GPL-3.0-or-later
// Qt limit: Qt 6.4's line edit is editable text to assistive technology even when read-only. No
// Qt release is known to lift it.
// The display as assistive technology sees it: read-only static text named "Display" whose
// text is the whole text, what Copy copies, even where the field shows only its end after
// "..."; the characters shown have their places on the screen, the hidden ones none. It has
// no editable-text interface, so another program cannot change what is shown; and, as static
// text, its text changes are not read out on their own: the window announces each new text
// once (see announcer.h).
#pragma once

#include <QAccessibleWidget>
#include <functional>

class QLineEdit;

namespace calc {

// Where the display's text may be drawn: its contents without QLineEdit's own margin at each
// end. A right-aligned text ends at the rectangle's right edge.
QRect display_text_area(const QLineEdit& display);

class DisplayAccessible final : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    DisplayAccessible(QLineEdit* display, std::function<QString()> whole_text);

    QAccessible::State state() const override;
    QString text(QAccessible::Text t) const override;
    void* interface_cast(QAccessible::InterfaceType t) override;

    // QAccessibleTextInterface: the text and no selection, no cursor to set.
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    // At the start, so that a review of the text begins at its first character.
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* startOffset, int* endOffset) const override;
    // The character, word or sentence at, before or after an offset (text_items.h): Qt's own
    // never returns for a word at the text's end.
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                         int* endOffset) const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                             int* endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                            int* endOffset) const override;

private:
    QString whole() const;

    std::function<QString()> whole_text_;
};

}  // namespace calc
