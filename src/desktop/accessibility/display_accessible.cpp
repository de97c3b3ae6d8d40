// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/accessibility/display_accessible.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

namespace calc {

QRect display_text_area(const QLineEdit& display) {
    QStyleOptionFrame frame;
    // initFrom also sets rect, to the whole widget, so the contents rectangle has to be assigned
    // after it.
    frame.initFrom(&display);
    frame.rect = display.contentsRect();
    frame.lineWidth = display.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, &display);
    constexpr int kLineEditMargin = 2;  // QLineEdit's own space at each end of its text
    // The style takes off its frame, then 2 pixels go from each side: a result 100 wide starting
    // at 5 becomes 96 wide starting at 7.
    return display.style()
        ->subElementRect(QStyle::SE_LineEditContents, &frame, &display)
        .adjusted(kLineEditMargin, 0, -kLineEditMargin, 0);
}

DisplayAccessible::DisplayAccessible(QLineEdit* display, std::function<QString()> whole_text)
    : ReadOnlyTextAccessible(display), whole_text_(std::move(whole_text)) {}

QString DisplayAccessible::whole() const {
    // A missing callback and an empty result are treated alike: the field's own text is used
    // instead.
    QString text = whole_text_ ? whole_text_() : QString();
    return text.isEmpty() ? static_cast<const QLineEdit*>(object())->text() : text;
}

namespace {

// Where the whole text's `offset` is in the shown text; -1 for a hidden character.
int shown_offset(const QString& whole, const QString& shown, int offset) {
    // Tested first, so that a whole text that itself begins with "..." is not taken for a
    // shortened one.
    if (shown == whole) return offset;
    // A shortened text is "..." and the whole text's end.
    static const QString kMark = QStringLiteral("...");
    const qsizetype tail = shown.size() - kMark.size();
    if (!shown.startsWith(kMark) || tail <= 0 || !whole.endsWith(QStringView(shown).mid(kMark.size()))) return -1;
    // For "123456789" shown as "...6789", tail is 4 and first is 5: offset 5 becomes 3 + 5 - 5 =
    // 3, the "6", while offset 4 is hidden.
    const qsizetype first = whole.size() - tail;
    return offset < first ? -1 : static_cast<int>(kMark.size() + offset - first);
}

}  // namespace

QAccessible::State DisplayAccessible::state() const {
    QAccessible::State s = QAccessibleWidget::state();
    s.readOnly = true;
    s.editable = false;
    s.focusable = false;
    return s;
}

QString DisplayAccessible::text(QAccessible::Text t) const {
    if (t == QAccessible::Value) return whole();
    return QAccessibleWidget::text(t);
}

// Where the character at `offset` is drawn, on the screen; empty for an offset outside the
// text or hidden behind "...". The text is right-aligned in the field's contents, as QLineEdit
// draws it.
QRect DisplayAccessible::characterRect(int whole_offset) const {
    const QString all = whole();
    if (whole_offset < 0 || whole_offset >= all.size()) return QRect();
    const auto* display = static_cast<const QLineEdit*>(object());
    const QString s = display->text();
    const int offset = shown_offset(all, s, whole_offset);
    if (offset < 0 || offset >= s.size()) return QRect();
    const QRect area = display_text_area(*display);
    const QFontMetrics metrics = display->fontMetrics();
    // right() is the last pixel inside, hence the + 1: in an area from 10 to 109, a text 40 wide
    // starts at 110 - 40 = 70.
    const int left = area.right() + 1 - metrics.horizontalAdvance(s);
    const int x = left + metrics.horizontalAdvance(s.left(offset));
    const int y = area.top() + (area.height() - metrics.height()) / 2;
    const QRect in_field(x, y, metrics.horizontalAdvance(s.mid(offset, 1)), metrics.height());
    return QRect(display->mapToGlobal(in_field.topLeft()), in_field.size());
}

}  // namespace calc
