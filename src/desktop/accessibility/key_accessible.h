// SPDX-License-Identifier: GPL-3.0-or-later
// Qt limit: Qt 6.4's press action animates a 100 ms click. No Qt release is known to lift it.
#pragma once

#include <QAccessibleWidget>

class QPushButton;

namespace calc {

// A key, or "?": a push button whose press action is one press, in the order the presses
// come, run as soon as the caller has its answer; while a modal box (the help) is open,
// nothing behind it acts. It stands in for Qt 6.4's own press action, which animates a click
// for 100 ms and so merges presses that come faster, and can go when Qt's press is one click.
class KeyAccessible final : public QAccessibleWidget {
public:
    explicit KeyAccessible(QPushButton* key);

    QAccessible::State state() const override;
    QStringList actionNames() const override;
    void doAction(const QString& action) override;
};

}  // namespace calc
