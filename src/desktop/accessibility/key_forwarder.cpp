// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/accessibility/key_forwarder.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <memory>

namespace calc {

namespace {

// The key as AT-SPI's DeviceEventController takes it: (uiiiisb).
struct DeviceEvent {
    uint type = 0;  // 0 pressed, 1 released
    int id = 0;     // the keysym
    int hardware_code = 0;
    int modifiers = 0;
    int timestamp = 0;
    QString text;
    bool is_text = false;
};

}  // namespace
}  // namespace calc

Q_DECLARE_METATYPE(calc::DeviceEvent)

namespace calc {

namespace {

QDBusArgument& operator<<(QDBusArgument& argument, const DeviceEvent& event) {
    argument.beginStructure();
    argument << event.type << event.id << event.hardware_code << event.modifiers << event.timestamp << event.text
             << event.is_text;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, DeviceEvent& event) {
    argument.beginStructure();
    argument >> event.type >> event.id >> event.hardware_code >> event.modifiers >> event.timestamp >> event.text >>
        event.is_text;
    argument.endStructure();
    return argument;
}

// The name Qt's bridge gives its connection to the accessibility bus.
constexpr const char* kConnectionName = "a11y";
// How long a key waits for the screen reader. It answers in a few milliseconds unless it is
// busy; a key whose answer is late is delivered.
constexpr int kAnswerTimeoutMs = 500;
// How long a key offered while the screen reader is behind may take to be answered.
constexpr int kProbeTimeoutMs = 30000;

// AT-SPI's modifier bits, and the window system's for the locks (X11's state; Wayland's xkb
// mask has them at the same places in the standard keymap).
constexpr int kAtspiShift = 1 << 0;
constexpr int kAtspiShiftLock = 1 << 1;
constexpr int kAtspiControl = 1 << 2;
constexpr int kAtspiAlt = 1 << 3;
constexpr int kAtspiMeta = 1 << 4;
constexpr int kAtspiNumLock = 1 << 14;
constexpr quint32 kNativeLock = 1 << 1;
constexpr quint32 kNativeNumLock = 1 << 4;  // Mod2, where X servers put Num_Lock

// The name AT-SPI gives the keys whose text is not what they type, as Qt's bridge names them.
QString event_string(const QKeyEvent& key) {
    const bool keypad = key.modifiers().testFlag(Qt::KeypadModifier);
    const auto named = [keypad](const char* name) {
        return keypad ? QStringLiteral("KP_") + QLatin1String(name) : QString::fromLatin1(name);
    };
    switch (key.key()) {
        case Qt::Key_Tab: return QStringLiteral("Tab");
        case Qt::Key_Backtab: return QStringLiteral("Backtab");
        case Qt::Key_Control: return QStringLiteral("Control_L");
        case Qt::Key_Left: return named("Left");
        case Qt::Key_Right: return named("Right");
        case Qt::Key_Up: return named("Up");
        case Qt::Key_Down: return named("Down");
        case Qt::Key_PageUp: return named("Page_Up");
        case Qt::Key_PageDown: return named("Page_Down");
        case Qt::Key_Home: return named("Home");
        case Qt::Key_End: return named("End");
        case Qt::Key_Enter:
        case Qt::Key_Return: return QStringLiteral("Return");
        case Qt::Key_Backspace: return QStringLiteral("BackSpace");
        case Qt::Key_Delete: return QStringLiteral("Delete");
        case Qt::Key_Escape: return QStringLiteral("Escape");
        case Qt::Key_Space: return QStringLiteral("space");
        case Qt::Key_CapsLock: return QStringLiteral("Caps_Lock");
        case Qt::Key_NumLock: return QStringLiteral("Num_Lock");
        case Qt::Key_Insert: return QStringLiteral("Insert");
        case Qt::Key_Clear:
            if (keypad) return QStringLiteral("KP_Begin");
            break;
        default: break;
    }
    return key.text();
}

int atspi_modifiers(const QKeyEvent& key) {
    const Qt::KeyboardModifiers held = key.modifiers();
    int modifiers = 0;
    // A modifier key's own press does not count it as held.
    if (held.testFlag(Qt::ShiftModifier) && key.key() != Qt::Key_Shift) modifiers |= kAtspiShift;
    if (held.testFlag(Qt::ControlModifier) && key.key() != Qt::Key_Control) modifiers |= kAtspiControl;
    if (held.testFlag(Qt::AltModifier) && key.key() != Qt::Key_Alt) modifiers |= kAtspiAlt;
    if (held.testFlag(Qt::MetaModifier) && key.key() != Qt::Key_Meta) modifiers |= kAtspiMeta;
    if ((key.nativeModifiers() & kNativeLock) != 0) modifiers |= kAtspiShiftLock;
    if ((key.nativeModifiers() & kNativeNumLock) != 0) modifiers |= kAtspiNumLock;
    return modifiers;
}

DeviceEvent device_event(const QKeyEvent& key) {
    DeviceEvent event;
    event.type = key.type() == QEvent::KeyPress ? 0 : 1;
    event.id = static_cast<int>(key.nativeVirtualKey());
    event.hardware_code = static_cast<int>(key.nativeScanCode());
    event.modifiers = atspi_modifiers(key);
    event.timestamp = static_cast<int>(key.timestamp());
    event.text = event_string(key);
    event.is_text = !event.text.isEmpty();
    return event;
}

}  // namespace

KeyForwarder::KeyForwarder() { qDBusRegisterMetaType<DeviceEvent>(); }

bool KeyForwarder::take(QObject* receiver, QEvent* event) {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
    if (!event->spontaneous() || !QAccessible::isActive()) return false;
    QDBusConnection connection{QString::fromLatin1(kConnectionName)};
    if (!connection.isConnected()) return false;

    const auto& key = static_cast<const QKeyEvent&>(*event);
    // A copy, as the window system's event is gone when this returns.
    auto copy = std::make_unique<QKeyEvent>(key.type(), key.key(), key.modifiers(), key.nativeScanCode(),
                                            key.nativeVirtualKey(), key.nativeModifiers(), key.text(),
                                            key.isAutoRepeat(), key.count());
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.a11y.atspi.Registry"), QStringLiteral("/org/a11y/atspi/registry/deviceeventcontroller"),
        QStringLiteral("org.a11y.atspi.DeviceEventController"), QStringLiteral("NotifyListenersSync"));
    call << QVariant::fromValue(device_event(key));
    if (queue_.unanswered() >= kMaxUnanswered) behind_ = true;
    if (behind_) {
        queue_.pass(receiver, std::move(copy));
        deliver();
        if (!probing_) probe(call);
        return true;
    }
    const std::uint64_t id = queue_.wait(receiver, std::move(copy));
    auto* watcher = new QDBusPendingCallWatcher(connection.asyncCall(call, kAnswerTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, id](QDBusPendingCallWatcher* finished) {
        const QDBusPendingReply<bool> reply = *finished;
        if (reply.isError() && reply.error().type() == QDBusError::NoReply) behind_ = true;  // not in time
        answer(id, !reply.isError() && reply.value());
        finished->deleteLater();
    });
    return true;
}

void KeyForwarder::probe(const QDBusMessage& call) {
    QDBusConnection connection{QString::fromLatin1(kConnectionName)};
    probing_ = true;
    auto started = std::make_shared<QElapsedTimer>();
    started->start();
    // Answered once the screen reader has worked through what it was given before: as long as
    // that takes, within reason.
    auto* watcher = new QDBusPendingCallWatcher(connection.asyncCall(call, kProbeTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, started](QDBusPendingCallWatcher* finished) {
        probing_ = false;
        // Caught up once a key would have had its answer in the time a held key waits.
        if (!finished->isError() && started->elapsed() < kAnswerTimeoutMs) behind_ = false;
        finished->deleteLater();
    });
}

void KeyForwarder::answer(std::uint64_t id, bool consumed) {
    queue_.answer(id, consumed);
    deliver();
}

void KeyForwarder::deliver() {
    // Keys go on in the order they were typed: each waits for the answers to those before it.
    while (auto ready = queue_.take_ready()) QCoreApplication::postEvent(ready->receiver, ready->event.release());
}

}  // namespace calc
