// SPDX-License-Identifier: GPL-3.0-or-later
// Qt limit: Qt 6.4's AT-SPI bridge reads once, at start, whether accessibility is on (the
// session bus's org.a11y.Status), and never again: a screen reader started after the
// calculator, or the desktop's screen-reader switch turned on later, finds no calculator on
// the accessibility bus for the whole session. Qt 6.8 listens for the change itself.
// Listens for the change to org.a11y.Status and has the bridge read it again, as it does when
// the accessibility bus appears, so that it connects (or lets go) then.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace calc {

// Whether Qt follows the change of org.a11y.Status itself.
#define CALC_QT_FOLLOWS_A11Y_STATUS (QT_VERSION >= QT_VERSION_CHECK(6, 8, 0))

class AccessibilitySwitch final : public QObject {
    Q_OBJECT

public:
    explicit AccessibilitySwitch(QObject* parent = nullptr);

private Q_SLOTS:
    void status_changed(const QString& interface, const QVariantMap& changed, const QStringList& invalidated);
};

}  // namespace calc
