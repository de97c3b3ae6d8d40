// SPDX-License-Identifier: GPL-3.0-or-later
// Static text with a read-only text interface, for assistive technology: the text, no
// selection, no cursor to set, and its characters, words, sentences and lines by offset
// (text_items.h: Qt's own textAtOffset never returns for a word at the text's end). What
// the text is and where each character is drawn are the widget's own.
#pragma once

#include <QAccessibleWidget>

namespace calc {

class ReadOnlyTextAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit ReadOnlyTextAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::StaticText) {}

    void* interface_cast(QAccessible::InterfaceType t) override;
    using QAccessibleWidget::text;  // the name and value, beside the text's range below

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
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* startOffset, int* endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                         int* endOffset) const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                             int* endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                            int* endOffset) const override;

protected:
    // The whole text.
    virtual QString whole() const = 0;
};

}  // namespace calc
