// SPDX-License-Identifier: GPL-3.0-or-later
// Qt limit: Qt 6.4 has no announcement event. Lifted in Qt 6.8 (QAccessibleAnnouncementEvent).
// Tells a screen reader each new display text, once, whichever widget has the keyboard
// focus. A screen reader presents a text change only of the object it follows, but it speaks
// a notification whenever one is shown; so the window holds, for assistive technology only,
// a status bar named "Result", and each new text, and each key that leaves the text as it was
// (so that every key gets an answer), shows a new notification there whose name is the text in
// words (spoken.h). Each answer is an object of its own whose name never changes: a screen
// reader reads the name when it gets to the event, maybe after the next key, and so always
// hears the answer of the key the event was for, never a later key's text. The last
// kKeptAnswers stay readable; the status bar's child is the newest. Inside a status bar a
// notification is spoken as its text alone, without "notification". Nothing of this is drawn.
// It stands in for Qt 6.8's announcement event (QAccessibleAnnouncementEvent), which carries
// its text and which Debian 12's Qt 6.4 lacks; with it, this class shrinks to one event per
// new text.
#pragma once

#include <QAccessible>
#include <QObject>
#include <QString>
#include <deque>
#include <string_view>

class QWidget;

namespace calc {

class Announcer final : public QObject {
public:
    static constexpr std::size_t kKeptAnswers = 16;

    explicit Announcer(QWidget& window);
    ~Announcer() override;
    Announcer(const Announcer&) = delete;
    Announcer& operator=(const Announcer&) = delete;

    // Announces `text` unless it is the text announced last and not to be said `again`;
    // nothing without a screen reader.
    void announce(std::string_view text, bool again = false);
    // The status bar, the window's last accessible child; made on first use.
    QAccessibleInterface* status_bar();
    // The newest answer's notification; null before the first.
    QAccessibleInterface* newest() const;
    QWidget& window() const { return window_; }

private:
    QWidget& window_;
    QString last_;  // the display text announced last
    QAccessible::Id status_bar_ = 0;
    std::deque<QAccessible::Id> answers_;  // oldest first
};

// The main window as a frame named by its title, with the announcer's status bar after its
// widgets.
QAccessibleInterface* window_accessible_with_status(QWidget& window, Announcer& announcer);

}  // namespace calc
