// SPDX-License-Identifier: GPL-3.0-or-later
// Qt limit: Qt 6.4's label has no text interface for assistive technology: a screen reader's
// review reads its text only as one whole, never a line, word or character at a time. No Qt
// release is known to lift it for plain-text labels.
// A plain-text label of several lines, unwrapped and aligned to the top left, as static text
// with a read-only text interface: its lines, words and characters, each with its place on
// the screen.
#pragma once

#include <QAccessibleWidget>

class QLabel;

namespace calc {

class LabelTextAccessible final : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit LabelTextAccessible(QLabel* label);

    // Named by its text, as Qt's own label is, which a screen reader reads out with the box.
    QString text(QAccessible::Text t) const override;
    void* interface_cast(QAccessible::InterfaceType t) override;

    // QAccessibleTextInterface: the text and no selection, no cursor to set.
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* startOffset, int* endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                         int* endOffset) const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                             int* endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                            int* endOffset) const override;

private:
    QString all() const;
};

}  // namespace calc
