// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/accessibility/atspi_guard.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QRect>
#include <QTimer>
#include <QXmlStreamReader>
#include <algorithm>
#include <optional>

#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
#include <QtGui/private/qaccessiblebridgeutils_p.h>
#endif

namespace calc {

namespace {

// Where Qt's bridge serves the accessible objects, one path below it for each.
constexpr const char* kAccessiblePath = "/org/a11y/atspi/accessible";
// The name Qt's bridge gives its connection to the accessibility bus.
constexpr const char* kConnectionName = "a11y";
constexpr unsigned kCoordWindow = 1;  // ATSPI_COORD_TYPE_WINDOW; 0 is the screen

// One range of text in the answer to GetBoundedRanges: a(iisv).
struct TextRange {
    int start = 0;
    int end = 0;
    QString content;
    QDBusVariant data;
};

}  // namespace
}  // namespace calc

Q_DECLARE_METATYPE(calc::TextRange)

namespace calc {

namespace {

QDBusArgument& operator<<(QDBusArgument& argument, const TextRange& range) {
    argument.beginStructure();
    argument << range.start << range.end << range.content << range.data;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, TextRange& range) {
    argument.beginStructure();
    argument >> range.start >> range.end >> range.content >> range.data;
    argument.endStructure();
    return argument;
}

// The accessible object that the bridge serves at `path`, if it is one of its objects.
QAccessibleInterface* accessible_at(const QString& path) {
    const QString prefix = QLatin1String(kAccessiblePath) + QLatin1Char('/');
    if (!path.startsWith(prefix)) return nullptr;
    bool number = false;
    const uint id = path.mid(prefix.size()).toUInt(&number);
    return number ? QAccessible::accessibleInterface(id) : nullptr;
}

// The top-level window's accessible object, whose corner window coordinates start from.
QAccessibleInterface* top_level(QAccessibleInterface* object) {
    QAccessibleInterface* top = object;
    for (QAccessibleInterface* up = object->parent(); up != nullptr && up->role() != QAccessible::Application;
         up = up->parent())
        top = up;
    return top;
}

// The characters' rectangles from `start` to `end` (clamped to the text), joined.
QRect range_extents(QAccessibleInterface* object, int start, int end, unsigned coord_type) {
    QAccessibleTextInterface* text = object->textInterface();
    const int count = text->characterCount();
    if (end == -1) end = count;
    start = std::clamp(start, 0, count);
    end = std::clamp(end, 0, count);
    QRect joined;
    for (int i = start; i < end; ++i) joined |= text->characterRect(i);
    if (coord_type == kCoordWindow && !joined.isNull()) {
        const QRect window = top_level(object)->rect();
        joined.translate(-window.topLeft());
    }
    return joined;
}

// The caller's rectangle, its corners clamped to where screens can be, so that no coordinate
// overflows however absurd the numbers.
QRect sane_rect(int x, int y, int width, int height) {
    static constexpr qint64 kLimit = 1 << 24;
    const auto clamp = [](qint64 v) { return static_cast<int>(std::clamp<qint64>(v, -kLimit, kLimit)); };
    const qint64 right = qint64{x} + std::max(0, width) - 1;
    const qint64 bottom = qint64{y} + std::max(0, height) - 1;
    return QRect(QPoint(clamp(x), clamp(y)), QPoint(clamp(right), clamp(bottom)));
}

// The text whose characters lie in the box, as one range; none when no character does.
QList<TextRange> bounded_ranges(QAccessibleInterface* object, const QRect& box, unsigned coord_type) {
    QAccessibleTextInterface* text = object->textInterface();
    QRect screen_box = box;
    if (coord_type == kCoordWindow) screen_box.translate(top_level(object)->rect().topLeft());
    int first = -1;
    int last = -1;
    for (int i = 0; i < text->characterCount(); ++i) {
        if (!text->characterRect(i).intersects(screen_box)) continue;
        if (first < 0) first = i;
        last = i;
    }
    if (first < 0) return {};
    return {TextRange{first, last + 1, text->text(first, last + 1), QDBusVariant(QString())}};
}

}  // namespace

AtSpiGuard::AtSpiGuard() {
    qDBusRegisterMetaType<TextRange>();
    qDBusRegisterMetaType<QList<TextRange>>();
    QAccessible::installActivationObserver(this);
    QTimer::singleShot(0, this, [this] { install(); });
}

AtSpiGuard::~AtSpiGuard() {
    QAccessible::removeActivationObserver(this);
    if (!bridge_) return;
    // The bridge's object back in its place, for whatever runs after the window.
    QDBusConnection connection{QString::fromLatin1(kConnectionName)};
    connection.unregisterObject(QLatin1String(kAccessiblePath), QDBusConnection::UnregisterTree);
    connection.registerVirtualObject(QLatin1String(kAccessiblePath), bridge_, QDBusConnection::SubPath);
}

void AtSpiGuard::accessibilityActiveChanged(bool active) {
    // The bridge registers its object just after it tells its observers.
    if (active) QTimer::singleShot(0, this, [this] { install(); });
}

void AtSpiGuard::install() {
    if (bridge_) return;
    QDBusConnection connection{QString::fromLatin1(kConnectionName)};
    if (!connection.isConnected()) return;
    auto* registered = qobject_cast<QDBusVirtualObject*>(connection.objectRegisteredAt(QLatin1String(kAccessiblePath)));
    if (registered == nullptr || registered == this) return;
    connection.unregisterObject(QLatin1String(kAccessiblePath), QDBusConnection::UnregisterTree);
    if (connection.registerVirtualObject(QLatin1String(kAccessiblePath), this, QDBusConnection::SubPath)) {
        bridge_ = registered;
    } else {
        connection.registerVirtualObject(QLatin1String(kAccessiblePath), registered, QDBusConnection::SubPath);
    }
}

QString AtSpiGuard::introspect(const QString& path) const { return bridge_ ? bridge_->introspect(path) : QString(); }

std::optional<QString> AtSpiGuard::signature_of(const QString& path, const QString& interface, const QString& member) {
    const QString key = interface + QLatin1Char('.') + member;
    if (const auto known = signatures_.constFind(key); known != signatures_.constEnd()) return *known;
    // The bridge's introspection is a list of interfaces; every method's "in" arguments.
    QXmlStreamReader xml(QStringLiteral("<node>") + bridge_->introspect(path) + QStringLiteral("</node>"));
    QString in_interface;
    QString in_method;
    QString arguments;
    while (!xml.atEnd()) {
        xml.readNext();
        const QString name = xml.name().toString();
        if (xml.isStartElement() && name == QLatin1String("interface")) {
            in_interface = xml.attributes().value(QLatin1String("name")).toString();
        } else if (xml.isStartElement() && name == QLatin1String("method")) {
            in_method = xml.attributes().value(QLatin1String("name")).toString();
            arguments.clear();
        } else if (xml.isStartElement() && name == QLatin1String("arg") && !in_method.isEmpty()) {
            const auto direction = xml.attributes().value(QLatin1String("direction"));
            if (direction.isEmpty() || direction == QLatin1String("in"))
                arguments += xml.attributes().value(QLatin1String("type")).toString();
        } else if (xml.isEndElement() && name == QLatin1String("method")) {
            signatures_.insert(in_interface + QLatin1Char('.') + in_method, arguments);
            in_method.clear();
        }
    }
    if (const auto found = signatures_.constFind(key); found != signatures_.constEnd()) return *found;
    return std::nullopt;
}

bool AtSpiGuard::handleMessage(const QDBusMessage& message, const QDBusConnection& connection) {
    if (!bridge_) return false;
    if (message.type() != QDBusMessage::MethodCallMessage) return bridge_->handleMessage(message, connection);
    // The arguments the method takes: for properties Get(interface, name) and Set(interface,
    // name, value) only; for the rest, as the bridge's introspection names them.
    std::optional<QString> expected;
    if (message.interface() == QLatin1String("org.freedesktop.DBus.Properties")) {
        expected = message.member() == QLatin1String("Get")   ? QStringLiteral("ss")
                   : message.member() == QLatin1String("Set") ? QStringLiteral("ssv")
                                                              : QStringLiteral("(not answered)");
    } else {
        expected = signature_of(message.path(), message.interface(), message.member());
    }
    if (expected && message.signature() != *expected) {
        connection.send(message.createErrorReply(
            QDBusError::InvalidArgs, QStringLiteral("%1.%2 takes (%3), not (%4)")
                                         .arg(message.interface(), message.member(), *expected, message.signature())));
        return true;
    }
    if (message.interface() == QLatin1String("org.freedesktop.DBus.Properties") &&
        message.member() == QLatin1String("Set") &&
        message.arguments().at(0).toString() == QLatin1String("org.a11y.atspi.Application") &&
        message.arguments().at(1).toString() == QLatin1String("Id")) {
        // The registry gives the application its Id; the bridge takes it and never answers. The
        // Id is an int32: the bridge would read any other value as 0.
        const QVariant value = qvariant_cast<QDBusVariant>(message.arguments().at(2)).variant();
        if (value.metaType() != QMetaType::fromType<int>()) {
            connection.send(message.createErrorReply(QDBusError::InvalidArgs,
                                                     QStringLiteral("org.a11y.atspi.Application.Id is an int32 (i)")));
            return true;
        }
        const bool taken = bridge_->handleMessage(message, connection);
        if (taken && message.isReplyRequired()) connection.send(message.createReply());
        return taken;
    }
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    if (message.interface() == QLatin1String("org.a11y.atspi.Accessible") &&
        message.member() == QLatin1String("GetAccessibleId")) {
        // Qt 6.8's bridge answers with the Id inside a variant; AT-SPI declares a string.
        QAccessibleInterface* object = message.path() == QLatin1String(kAccessiblePath) + QLatin1String("/root")
                                           ? QAccessible::queryAccessibleInterface(qApp)
                                           : accessible_at(message.path());
        if (object != nullptr && object->isValid()) {
            connection.send(message.createReply(QAccessibleBridgeUtils::accessibleId(object)));
            return true;
        }
    }
#endif
    if (message.interface() == QLatin1String("org.a11y.atspi.EditableText") &&
        message.member() != QLatin1String("CopyText")) {
        // The bridge answers true to SetTextContents for any text, editable or not, and changes
        // nothing: a text without an editable interface (the calculator has none) answers false.
        QAccessibleInterface* object = accessible_at(message.path());
        if (object == nullptr || !object->isValid() || object->editableTextInterface() == nullptr) {
            connection.send(message.createReply(false));
            return true;
        }
    }
    if (message.interface() == QLatin1String("org.a11y.atspi.Text")) {
        QAccessibleInterface* object = accessible_at(message.path());
        const QList<QVariant> args = message.arguments();
        if (object != nullptr && object->isValid() && object->textInterface() != nullptr) {
            if (message.member() == QLatin1String("GetRangeExtents") && message.signature() == QLatin1String("iiu")) {
                // Four int32 out-arguments (x, y, width, height), as AT-SPI declares them; not
                // one structure, which no caller reads.
                const QRect r = range_extents(object, args[0].toInt(), args[1].toInt(), args[2].toUInt());
                connection.send(message.createReply(QList<QVariant>{r.x(), r.y(), r.width(), r.height()}));
                return true;
            }
            if (message.member() == QLatin1String("GetBoundedRanges") &&
                message.signature() == QLatin1String("iiiiuuu")) {
                const QRect box = sane_rect(args[0].toInt(), args[1].toInt(), args[2].toInt(), args[3].toInt());
                connection.send(
                    message.createReply(QVariant::fromValue(bounded_ranges(object, box, args[4].toUInt()))));
                return true;
            }
        }
    }
    return bridge_->handleMessage(message, connection);
}

}  // namespace calc
