// SPDX-License-Identifier: GPL-3.0-or-later
// Qt limit: Qt 6.4 has no announcement event. Lifted in Qt 6.8 (QAccessibleAnnouncementEvent),
// which this class uses there in place of its status bar (CALC_QT_HAS_ANNOUNCEMENTS).
// Tells a screen reader each new display text, once, in words (spoken.h), whichever widget has
// the keyboard focus, and each key that leaves the text as it was, so that every key gets an
// answer.
// With Qt 6.8 each answer is an announcement event carrying its words, which the screen reader
// speaks as they are.
// With Qt 6.4 a screen reader presents a text change only of the object it follows, but it
// speaks a notification whenever one is shown; so the window holds, for assistive technology
// only, a status bar named "Result", and each answer shows a new notification there whose name
// is its words. Each answer is an object of its own whose name never changes: a screen reader
// reads the name when it gets to the event, maybe after the next key, and so always hears the
// answer of the key the event was for, never a later key's text. The last kKeptAnswers stay
// readable; the status bar's child is the newest. Inside a status bar a notification is spoken
// as its text alone, without "notification" (Orca 43; Orca 48 says "notification" first,
// which the announcement event avoids). Nothing of this is drawn.
#pragma once

#include <QAccessible>
#include <QObject>
#include <QString>
#include <deque>
#include <string_view>

#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
#define CALC_QT_HAS_ANNOUNCEMENTS 1
#else
#define CALC_QT_HAS_ANNOUNCEMENTS 0
#endif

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
    QWidget& window() const { return window_; }
#if !CALC_QT_HAS_ANNOUNCEMENTS
    // The status bar, the window's last accessible child; made on first use.
    QAccessibleInterface* status_bar();
    // The newest answer's notification; null before the first.
    QAccessibleInterface* newest() const;
#endif

private:
    QWidget& window_;
    QString last_;  // the display text announced last
#if !CALC_QT_HAS_ANNOUNCEMENTS
    QAccessible::Id status_bar_ = 0;
    std::deque<QAccessible::Id> answers_;  // oldest first
#endif
};

// The main window as a frame named by its title; with Qt 6.4, with the announcer's status bar
// after its widgets.
QAccessibleInterface* main_window_accessible(QWidget& window, Announcer& announcer);

}  // namespace calc
