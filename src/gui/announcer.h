// SPDX-License-Identifier: GPL-3.0-or-later
// Tells a screen reader each new display text, once, whichever widget has the keyboard
// focus. A screen reader presents a text change only of the object it follows, but it speaks
// a notification whenever one is shown; so the window holds, for assistive technology only,
// a status bar named "Result" with one notification whose name is the display text, and shows
// it again at each new text, and at each key that leaves the text as it was, so that every key
// gets an answer. Inside a status bar it is spoken as its text alone, without "notification".
// Nothing of this is drawn. It stands in for Qt 6.8's announcement event
// (QAccessibleAnnouncementEvent), which Debian 12's Qt 6.4 lacks; with it, this class shrinks
// to one event per new text.
#pragma once

#include <QAccessible>
#include <QObject>
#include <QString>
#include <string_view>

class QWidget;

namespace calc {

class Announcer final : public QObject {
public:
    explicit Announcer(QWidget& window);
    ~Announcer() override;
    Announcer(const Announcer&) = delete;
    Announcer& operator=(const Announcer&) = delete;

    // Announces `text` unless it is the text announced last and not to be said `again`;
    // nothing without a screen reader.
    void announce(std::string_view text, bool again = false);
    // The status bar, the window's last accessible child; made on first use.
    QAccessibleInterface* status_bar();
    QWidget& window() const { return window_; }
    const QString& text() const { return last_; }

private:
    QWidget& window_;
    QString last_;
    QAccessible::Id status_bar_ = 0;
    QAccessible::Id notification_ = 0;
};

// The main window as a frame named by its title, with the announcer's status bar after its
// widgets.
QAccessibleInterface* window_accessible_with_status(QWidget& window, Announcer& announcer);

}  // namespace calc
