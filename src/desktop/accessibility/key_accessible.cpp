// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/accessibility/key_accessible.h"

#include <QApplication>
#include <QPushButton>

namespace calc {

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
