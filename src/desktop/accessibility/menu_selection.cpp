// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/accessibility/menu_selection.h"

#include <QAccessible>
#include <QAction>
#include <QEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QWindow>

namespace calc {

namespace {

// Selects the item as the menu shows: the keys that wait in the queue come after it.
class SelectOnShow final : public QObject {
public:
    SelectOnShow(QMenu& menu, QAction& item) : QObject(&menu), item_(&item) { menu.installEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* menu = static_cast<QMenu*>(watched);
        if (event->type() == QEvent::Show && item_ != nullptr && menu->activeAction() == nullptr)
            menu->setActiveAction(item_);
        return false;
    }

private:
    QPointer<QAction> item_;
};

// Says the selected item again.
void say_selected(QMenu& menu) {
    QAction* selected = menu.activeAction();
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&menu);
    const int index = static_cast<int>(menu.actions().indexOf(selected));
    if (!menu.isVisible() || selected == nullptr || accessible == nullptr || index < 0 ||
        accessible->child(index) == nullptr)
        return;
    QAccessibleEvent focus(accessible->child(index), QAccessible::Focus);
    QAccessible::updateAccessibility(&focus);
}

}  // namespace

void select_when_focused(QMenu& menu, QAction& item) {
    new SelectOnShow(menu, item);
    QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, &menu, [&menu](QWindow* window) {
        if (window == nullptr || window != menu.windowHandle()) return;
        // After the event that gave it the focus, and so after what Qt says of the main window.
        QTimer::singleShot(0, &menu, [&menu] { say_selected(menu); });
    });
}

}  // namespace calc
