// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/accessibility/accessibility_switch.h"

#include <QDBusConnection>
#include <QGuiApplication>
#include <QMetaObject>

#if !CALC_QT_FOLLOWS_A11Y_STATUS
#include <QtGui/private/dbusconnection_p.h>
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/private/qspiaccessiblebridge_p.h>
#include <qpa/qplatformintegration.h>
#endif

namespace calc {

namespace {

#if !CALC_QT_FOLLOWS_A11Y_STATUS
// The bridge keeps its connection to the buses private; an explicit instantiation may name a
// private member, which gives a pointer to it.
using ConnectionMember = DBusConnection* QSpiAccessibleBridge::*;
// Declared at namespace scope so that recheck_status() can find it: a friend defined only in a
// class template's body is hidden from ordinary lookup.
ConnectionMember connection_member();

template <ConnectionMember Member>
struct ConnectionOf {
    friend ConnectionMember connection_member() { return Member; }
};
// This instantiation defines connection_member(), with dbusConnection as the member it returns;
// without it the call in recheck_status() would have nothing to link to.
template struct ConnectionOf<&QSpiAccessibleBridge::dbusConnection>;

// Has the bridge read org.a11y.Status again, as when the accessibility bus appears.
void recheck_status() {
    QPlatformIntegration* integration = QGuiApplicationPrivate::platformIntegration();
    // The cast gives null both when the platform has no accessibility object and when it has one
    // of another type, so one check below covers both.
    auto* bridge = integration != nullptr ? dynamic_cast<QSpiAccessibleBridge*>(integration->accessibility()) : nullptr;
    if (bridge == nullptr) return;
    DBusConnection* connection = bridge->*connection_member();
    // The slot is found by name at run time, so the compiler can't check it; the direct connection
    // runs it before invokeMethod returns.
    if (connection != nullptr) QMetaObject::invokeMethod(connection, "serviceRegistered", Qt::DirectConnection);
}
#endif

}  // namespace

AccessibilitySwitch::AccessibilitySwitch(QObject* parent) : QObject(parent) {
#if !CALC_QT_FOLLOWS_A11Y_STATUS
    // The SLOT text must match the declared parameter types of status_changed.
    QDBusConnection::sessionBus().connect(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                                          QStringLiteral("org.freedesktop.DBus.Properties"),
                                          QStringLiteral("PropertiesChanged"), this,
                                          SLOT(status_changed(QString, QVariantMap, QStringList)));
#endif
}

void AccessibilitySwitch::status_changed(const QString& interface, const QVariantMap& changed,
                                         const QStringList& invalidated) {
    Q_UNUSED(changed);
    Q_UNUSED(invalidated);
#if !CALC_QT_FOLLOWS_A11Y_STATUS
    // The signal's first argument names the interface whose properties changed, so changes to
    // others are passed over.
    if (interface == QLatin1String("org.a11y.Status")) recheck_status();
#else
    Q_UNUSED(interface);
#endif
}

}  // namespace calc
