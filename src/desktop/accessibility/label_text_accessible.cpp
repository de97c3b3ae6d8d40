// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/accessibility/label_text_accessible.h"

#include <QFontMetrics>
#include <QLabel>

namespace calc {

LabelTextAccessible::LabelTextAccessible(QLabel* label) : ReadOnlyTextAccessible(label) {}

QString LabelTextAccessible::whole() const { return static_cast<const QLabel*>(object())->text(); }

QString LabelTextAccessible::text(QAccessible::Text t) const {
    if (t == QAccessible::Name) return whole();
    return QAccessibleWidget::text(t);
}

// Where the character at `offset` is drawn, on the screen: its line's place from the top of
// the label's contents, its own from the line's start. A line's "\n" is the room after its
// last character, one space wide.
QRect LabelTextAccessible::characterRect(int offset) const {
    const QString s = whole();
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

}  // namespace calc
