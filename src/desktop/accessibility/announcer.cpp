// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/accessibility/announcer.h"

#include <QAccessibleWidget>
#include <QWidget>
#include <utility>

#include "engine/spoken.h"

namespace calc {

namespace {

#if CALC_QT_HAS_ANNOUNCEMENTS

// The event carries the words itself, so the window needs no extra child here, only its role and
// name.
class Frame final : public QAccessibleWidget {
public:
    explicit Frame(QWidget& window) : QAccessibleWidget(&window, QAccessible::Window, window.windowTitle()) {}
};

#else

// An accessible object with no widget of its own: the status bar and its notification.
class WidgetlessAccessible : public QAccessibleInterface {
public:
    // Holds the announcer by reference, so no such object may outlive it; ~Announcer deletes those
    // it registered.
    WidgetlessAccessible(Announcer& announcer, QAccessible::Role role) : announcer_(announcer), role_(role) {}
    bool isValid() const override { return true; }
    // With no QObject behind it, Qt can't look this object up from one; the announcer registers it
    // by hand and keeps its Id.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return announcer_.window().windowHandle(); }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text) const override { return QString(); }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override { return QRect(); }
    QAccessible::Role role() const override { return role_; }
    QAccessible::State state() const override {
        QAccessible::State s;
        s.readOnly = true;
        return s;
    }

protected:
    Announcer& announcer_;

private:
    QAccessible::Role role_;
};

// One answer: its words, for good.
class Notification final : public WidgetlessAccessible {
public:
    Notification(Announcer& announcer, QString words)
        : WidgetlessAccessible(announcer, QAccessible::Notification), words_(std::move(words)) {}
    QAccessibleInterface* parent() const override { return announcer_.status_bar(); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override { return t == QAccessible::Name ? words_ : QString(); }

private:
    QString words_;
};

// Shows one child at most, the newest answer, though the announcer keeps older ones registered:
// those still name this as their parent but get -1 from indexOfChild().
class StatusBar final : public WidgetlessAccessible {
public:
    explicit StatusBar(Announcer& announcer) : WidgetlessAccessible(announcer, QAccessible::StatusBar) {}
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(&announcer_.window());
    }
    QAccessibleInterface* child(int index) const override { return index == 0 ? announcer_.newest() : nullptr; }
    int childCount() const override { return announcer_.newest() != nullptr ? 1 : 0; }
    int indexOfChild(const QAccessibleInterface* child) const override {
        // Before the first answer newest() is null too, so without the null check a null child
        // would be given index 0.
        return child != nullptr && child == announcer_.newest() ? 0 : -1;
    }
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name ? QStringLiteral("Result") : QString();
    }
};

// Adds the status bar after the widgets; childCount(), child() and indexOfChild() must agree on
// that place.
class WindowWithStatus final : public QAccessibleWidget {
public:
    WindowWithStatus(QWidget& window, Announcer& announcer)
        : QAccessibleWidget(&window, QAccessible::Window, window.windowTitle()), announcer_(announcer) {}
    int childCount() const override { return QAccessibleWidget::childCount() + 1; }
    QAccessibleInterface* child(int index) const override {
        const int widgets = QAccessibleWidget::childCount();
        // With three widgets childCount() is 4: indexes 0 to 2 go to the base class and 3 is the
        // status bar.
        return index == widgets ? announcer_.status_bar() : QAccessibleWidget::child(index);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (child == announcer_.status_bar()) return QAccessibleWidget::childCount();
        return QAccessibleWidget::indexOfChild(child);
    }

private:
    Announcer& announcer_;
};

#endif

}  // namespace

// The window is also the QObject parent, so it deletes an announcer that is still there when it
// goes.
Announcer::Announcer(QWidget& window) : QObject(&window), window_(window) {}

#if CALC_QT_HAS_ANNOUNCEMENTS

Announcer::~Announcer() = default;

void Announcer::announce(std::string_view text, bool again) {
    // Returns before last_ is set, so a text shown while accessibility is off doesn't count as
    // announced and is spoken if it comes again once it is on.
    if (!QAccessible::isActive()) return;
    const QString now = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    // Compares the display text, not its spoken words: "12" twice running is announced once,
    // unless the second call passes `again`.
    if (now == last_ && !again) return;
    last_ = now;
    QAccessibleAnnouncementEvent event(&window_, QString::fromStdString(spoken_text(text)));
    QAccessible::updateAccessibility(&event);
}

QAccessibleInterface* main_window_accessible(QWidget& window, Announcer&) { return new Frame(window); }

#else

Announcer::~Announcer() {
    // Registering handed these objects to Qt, so they are deleted through their Ids, while the
    // announcer they refer to still exists.
    for (const QAccessible::Id id : answers_) QAccessible::deleteAccessibleInterface(id);
    if (status_bar_ != 0) QAccessible::deleteAccessibleInterface(status_bar_);
}

QAccessibleInterface* Announcer::status_bar() {
    // Id 0 stands for not made yet; later calls look the same object up by its Id.
    if (status_bar_ == 0) status_bar_ = QAccessible::registerAccessibleInterface(new StatusBar(*this));
    return QAccessible::accessibleInterface(status_bar_);
}

QAccessibleInterface* Announcer::newest() const {
    return answers_.empty() ? nullptr : QAccessible::accessibleInterface(answers_.back());
}

void Announcer::announce(std::string_view text, bool again) {
    if (!QAccessible::isActive()) return;
    const QString now = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    if (now == last_ && !again) return;
    last_ = now;
    // Called for its effect: the status bar is registered before the notification that names it as
    // parent is shown.
    status_bar();
    answers_.push_back(
        QAccessible::registerAccessibleInterface(new Notification(*this, QString::fromStdString(spoken_text(text)))));
    // Each call adds one answer, so removing one is enough: the 17th makes the size 17, the oldest
    // goes and 16 stay.
    if (answers_.size() > kKeptAnswers) {
        QAccessible::deleteAccessibleInterface(answers_.front());
        answers_.pop_front();
    }
    // newest() is now the answer just added at the back, which the trimming at the front can't
    // have removed.
    QAccessibleEvent shown(newest(), QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}

QAccessibleInterface* main_window_accessible(QWidget& window, Announcer& announcer) {
    // The status bar isn't made here; the first child() or indexOfChild() call that needs it, or
    // the first announcement, makes it.
    return new WindowWithStatus(window, announcer);
}

#endif

}  // namespace calc
