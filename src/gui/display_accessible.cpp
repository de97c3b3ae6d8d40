// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/display_accessible.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

namespace calc {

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

KeyAccessible::KeyAccessible(QPushButton* key) : QAccessibleWidget(key, QAccessible::Button) {}

QAccessible::State KeyAccessible::state() const {
    QAccessible::State s = QAccessibleWidget::state();
    s.pressed = static_cast<const QPushButton*>(object())->isDown();
    return s;
}

QStringList KeyAccessible::actionNames() const {
    return QStringList{pressAction()} << QAccessibleWidget::actionNames();
}

void KeyAccessible::doAction(const QString& action) {
    if (action != pressAction()) {
        QAccessibleWidget::doAction(action);
        return;
    }
    if (QApplication::activeModalWidget() != nullptr) return;
    // After the reply to the caller: "?" runs the help box's own event loop, and the caller
    // would wait for its answer until the box closed. Queued, the presses keep their order.
    QMetaObject::invokeMethod(static_cast<QPushButton*>(object()), &QAbstractButton::click, Qt::QueuedConnection);
}

}  // namespace calc
