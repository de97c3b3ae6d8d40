// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/accessibility/label_text_accessible.h"

#include <QFontMetrics>
#include <QLabel>

#include "desktop/accessibility/text_items.h"

namespace calc {

namespace {

QString give(const TextItem& item, int* startOffset, int* endOffset) {
    *startOffset = item.start;
    *endOffset = item.end;
    return item.text;
}

}  // namespace

LabelTextAccessible::LabelTextAccessible(QLabel* label) : QAccessibleWidget(label, QAccessible::StaticText) {}

QString LabelTextAccessible::all() const { return static_cast<const QLabel*>(object())->text(); }

QString LabelTextAccessible::text(QAccessible::Text t) const {
    if (t == QAccessible::Name) return all();
    return QAccessibleWidget::text(t);
}

void* LabelTextAccessible::interface_cast(QAccessible::InterfaceType t) {
    if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
}

void LabelTextAccessible::selection(int, int* startOffset, int* endOffset) const {
    *startOffset = 0;
    *endOffset = 0;
}

QString LabelTextAccessible::text(int startOffset, int endOffset) const {
    const QString s = all();
    if (startOffset < 0 || endOffset < startOffset || startOffset > s.size()) return QString();
    return s.mid(startOffset, endOffset - startOffset);
}

int LabelTextAccessible::characterCount() const { return static_cast<int>(all().size()); }

// Where the character at `offset` is drawn, on the screen: its line's place from the top of
// the label's contents, its own from the line's start. A line's "\n" is the room after its
// last character, one space wide.
QRect LabelTextAccessible::characterRect(int offset) const {
    const QString s = all();
    if (offset < 0 || offset >= s.size()) return QRect();
    const auto* label = static_cast<const QLabel*>(object());
    const QFontMetrics metrics = label->fontMetrics();
    const int line_start = offset == 0 ? 0 : static_cast<int>(s.lastIndexOf(QLatin1Char('\n'), offset - 1)) + 1;
    const int line = static_cast<int>(QStringView(s).left(line_start).count(QLatin1Char('\n')));
    const QRect area = label->contentsRect().adjusted(label->margin(), label->margin(), 0, 0);
    const QString before = s.mid(line_start, offset - line_start);
    const QChar c = s.at(offset);
    const int width = metrics.horizontalAdvance(c == QLatin1Char('\n') ? QString(QLatin1Char(' ')) : QString(c));
    const QPoint at(area.left() + metrics.horizontalAdvance(before), area.top() + line * metrics.lineSpacing());
    return QRect(label->mapToGlobal(at), QSize(width, metrics.height()));
}

int LabelTextAccessible::offsetAtPoint(const QPoint& point) const {
    const int count = characterCount();
    for (int i = 0; i < count; ++i)
        if (characterRect(i).contains(point)) return i;
    return -1;
}

QString LabelTextAccessible::attributes(int, int* startOffset, int* endOffset) const {
    *startOffset = 0;
    *endOffset = characterCount();
    return QString();
}

QString LabelTextAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                                          int* endOffset) const {
    return give(text_item_at(all(), offset, boundary), startOffset, endOffset);
}

QString LabelTextAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                                              int* endOffset) const {
    return give(text_item_before(all(), offset, boundary), startOffset, endOffset);
}

QString LabelTextAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                                             int* endOffset) const {
    return give(text_item_after(all(), offset, boundary), startOffset, endOffset);
}

}  // namespace calc
