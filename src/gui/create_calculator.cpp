// SPDX-License-Identifier: GPL-3.0-or-later
// The window and the calculator joined, and what assistive technology sees of the window.
#include <QAccessible>
#include <QLineEdit>
#include <QPushButton>
#include <memory>
#include <mutex>
#include <utility>

#include "desktop/accessibility/announcer.h"
#include "desktop/accessibility/display_accessible.h"
#include "desktop/accessibility/key_accessible.h"
#include "gui/keypad.h"
#include "gui/window.h"

namespace calc {

namespace {

// A screen reader sees the main window as a frame named "Calculator" (Qt 6.4 would make a
// plain top-level widget a filler), its keys as keys that press at once, and its display as
// read-only static text. Qt asks already while a control is made, before the window holds
// it: the controls are known by the object names given first (see keypad.h).
QAccessibleInterface* window_accessible(const QString& class_name, QObject* object) {
    const bool ours = object->parent() != nullptr && dynamic_cast<CalculatorWindow*>(object->parent()) != nullptr;
    const QString name = object->objectName();
    if (class_name == QLatin1String("QPushButton")) {
        if (!ours || (name != QLatin1String(kKeyObjectName) && name != QLatin1String(kHelpObjectName))) return nullptr;
        return new KeyAccessible(static_cast<QPushButton*>(object));
    }
    if (class_name == QLatin1String("QLineEdit")) {
        if (!ours || name != QLatin1String(kDisplayObjectName)) return nullptr;
        const auto* window = static_cast<const CalculatorWindow*>(object->parent());
        return new DisplayAccessible(static_cast<QLineEdit*>(object),
                                     [window] { return window->display_whole_text(); });
    }
    if (class_name != QLatin1String("QWidget")) return nullptr;
    auto* window = dynamic_cast<CalculatorWindow*>(object);
    return window == nullptr ? nullptr : main_window_accessible(*window, window->announcer());
}

}  // namespace

CalculatorParts create_calculator(RequestHandler handler) {
    static std::once_flag factory_installed;
    std::call_once(factory_installed, [] { QAccessible::installFactory(window_accessible); });
    CalculatorParts parts;
    parts.root = std::make_unique<CalculatorWindow>();
    parts.calculator = std::make_unique<Calculator>(*parts.root, std::move(handler));
    parts.root->attach(*parts.calculator);
    return parts;
}

}  // namespace calc
