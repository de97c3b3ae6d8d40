// SPDX-License-Identifier: GPL-3.0-or-later
// Qt limit: Qt 6.4's AT-SPI bridge leaves some calls unbounded, unanswered or unchecked. No Qt
// release is known to lift it.
// Stands between Qt 6.4's AT-SPI bridge and the programs that call it, for the calls that the
// bridge leaves unbounded, unanswered or unchecked:
// - Text.GetRangeExtents, which it computes by asking for every offset of the caller's range,
//   however absurd (0 to 2^31 - 1 keeps the window busy for half a minute), and
//   Text.GetBoundedRanges, which it never answers (the caller waits for D-Bus's timeout): the
//   guard answers both from the text itself, its offsets clamped to the text;
// - a call whose arguments are not those its method takes, Properties.GetAll among them: the
//   bridge reads arguments by position and crashes on one that is not there; the guard
//   answers with D-Bus's InvalidArgs;
// - Properties.Set of the application's Id, which the registry makes: the bridge sets it and
//   never answers; the guard answers once the bridge has taken it, and refuses a value that
//   is no int32, which the bridge would read as 0;
// - with Qt 6.8, Accessible.GetAccessibleId, which that bridge answers with a variant where
//   AT-SPI declares a string: the guard answers with the string.
// Every other call goes to the bridge as it came. The guard takes the bridge's place on the
// accessibility bus as soon as the bridge has registered there, and can go when Qt's bridge
// checks and bounds these calls itself.
#pragma once

#include <QAccessible>
#include <QDBusVirtualObject>
#include <QHash>
#include <QPointer>
#include <QString>
#include <optional>

namespace calc {

class AtSpiGuard final : public QDBusVirtualObject, public QAccessible::ActivationObserver {
public:
    AtSpiGuard();
    ~AtSpiGuard() override;
    AtSpiGuard(const AtSpiGuard&) = delete;
    AtSpiGuard& operator=(const AtSpiGuard&) = delete;

    // Whether the guard stands in front of the bridge now.
    bool installed() const { return !bridge_.isNull(); }

    QString introspect(const QString& path) const override;
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;
    void accessibilityActiveChanged(bool active) override;

private:
    void install();
    // The arguments that `member` of `interface` takes, as the bridge's introspection of
    // `path` names them; nothing for a method it does not name.
    std::optional<QString> signature_of(const QString& path, const QString& interface, const QString& member);

    QPointer<QDBusVirtualObject> bridge_;
    QHash<QString, QString> signatures_;  // "interface.member" -> its arguments' signature
};

}  // namespace calc
