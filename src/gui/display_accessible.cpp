// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/display_accessible.h"

#include <QLineEdit>

namespace calc {

// Presents the calculator's line edit to assistive technology as static text that can be read but
// not edited or focused. Each query reads the widget's present text through shown(), so nothing is
// cached here and the value, the character count and the text ranges follow the display.
DisplayAccessible::DisplayAccessible(QLineEdit* display) : QAccessibleWidget(display, QAccessible::StaticText) {}

QString DisplayAccessible::shown() const { return static_cast<const QLineEdit*>(object())->text(); }

QAccessible::State DisplayAccessible::state() const {
    QAccessible::State s = QAccessibleWidget::state();
    s.readOnly = true;
    s.editable = false;
    s.focusable = false;
    return s;
}

QString DisplayAccessible::text(QAccessible::Text t) const {
    if (t == QAccessible::Value) return shown();
    return QAccessibleWidget::text(t);
}

// The cast to the interface type matters: the caller gets a bare void pointer, which cannot be
// adjusted to the right base afterwards.
void* DisplayAccessible::interface_cast(QAccessible::InterfaceType t) {
    if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
}

void DisplayAccessible::selection(int, int* startOffset, int* endOffset) const {
    *startOffset = 0;
    *endOffset = 0;
}

QString DisplayAccessible::text(int startOffset, int endOffset) const {
    const QString s = shown();
    // An end past the text is allowed, since mid() stops at the last character: offsets 1 and 9 on
    // "123" give "23".
    if (startOffset < 0 || endOffset < startOffset || startOffset > s.size()) return QString();
    return s.mid(startOffset, endOffset - startOffset);
}

int DisplayAccessible::characterCount() const { return static_cast<int>(shown().size()); }

// Screen readers read the text, not its geometry.
QRect DisplayAccessible::characterRect(int) const { return QRect(); }

int DisplayAccessible::offsetAtPoint(const QPoint&) const { return -1; }

QString DisplayAccessible::attributes(int, int* startOffset, int* endOffset) const {
    *startOffset = 0;
    *endOffset = characterCount();
    return QString();
}

}  // namespace calc
