// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/accessibility/read_only_text.h"

#include "desktop/accessibility/text_items.h"

namespace calc {

namespace {

// Serves text queries from the subclass's whole(), read afresh whenever the text is needed, so
// offsets a caller kept may no longer fit after the text changes. Item lookups go through
// text_items and return here, where both offsets are written unconditionally: neither pointer may
// be null. Point lookups rest on the subclass's characterRect.
QString give(const TextItem& item, int* startOffset, int* endOffset) {
    *startOffset = item.start;
    *endOffset = item.end;
    return item.text;
}

}  // namespace

void* ReadOnlyTextAccessible::interface_cast(QAccessible::InterfaceType t) {
    // The cast must come before the conversion to void*: the text interface is a second base, at
    // another address than the widget's.
    if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
}

void ReadOnlyTextAccessible::selection(int, int* startOffset, int* endOffset) const {
    *startOffset = 0;
    *endOffset = 0;
}

QString ReadOnlyTextAccessible::text(int startOffset, int endOffset) const {
    const QString s = whole();
    // An end past the text is cut by mid(): in "12.5", 2 to 9 gives ".5".
    if (startOffset < 0 || endOffset < startOffset || startOffset > s.size()) return QString();
    return s.mid(startOffset, endOffset - startOffset);
}

int ReadOnlyTextAccessible::characterCount() const { return static_cast<int>(whole().size()); }

int ReadOnlyTextAccessible::offsetAtPoint(const QPoint& point) const {
    const int count = characterCount();
    for (int i = 0; i < count; ++i)
        if (characterRect(i).contains(point)) return i;
    return -1;
}

// One run without attributes spans the text, whatever the offset.
QString ReadOnlyTextAccessible::attributes(int, int* startOffset, int* endOffset) const {
    *startOffset = 0;
    *endOffset = characterCount();
    return QString();
}

QString ReadOnlyTextAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                                             int* endOffset) const {
    return give(text_item_at(whole(), offset, boundary), startOffset, endOffset);
}

QString ReadOnlyTextAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                                                 int* endOffset) const {
    // By line, offset 4 in "ab\ncd" gives "ab\n", 0 to 3.
    return give(text_item_before(whole(), offset, boundary), startOffset, endOffset);
}

QString ReadOnlyTextAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                                                int* endOffset) const {
    return give(text_item_after(whole(), offset, boundary), startOffset, endOffset);
}

}  // namespace calc
