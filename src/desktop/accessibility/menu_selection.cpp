// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/accessibility/menu_selection.h"

#include <QAccessible>
#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <QTimer>
#include <QWindow>

namespace calc {

namespace {

constexpr int kLatestMs = 100;

// Selects `item` unless another is selected; says it again if it is.
void select(QMenu& menu, QAction& item, bool again) {
    if (!menu.isVisible()) return;
    if (menu.activeAction() == nullptr) {
        menu.setActiveAction(&item);
        return;
    }
    if (!again || menu.activeAction() != &item) return;
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&menu);
    const int index = static_cast<int>(menu.actions().indexOf(&item));
    if (accessible == nullptr || index < 0 || accessible->child(index) == nullptr) return;
    QAccessibleEvent focus(accessible->child(index), QAccessible::Focus);
    QAccessible::updateAccessibility(&focus);
}

}  // namespace

void select_when_focused(QMenu& menu, QAction& item) {
    QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, &menu, [&menu, &item](QWindow* window) {
        if (window == nullptr || window != menu.windowHandle()) return;
        // After the event that gave it the focus, and so after what Qt says of the main window.
        QTimer::singleShot(0, &menu, [&menu, &item] { select(menu, item, true); });
    });
    QTimer::singleShot(kLatestMs, &menu, [&menu, &item] { select(menu, item, false); });
}

}  // namespace calc
