// SPDX-License-Identifier: GPL-3.0-or-later
// Tells the screen reader of every typed key before the window acts on it, as AT-SPI asks: a
// key the screen reader takes for one of its own commands never reaches the window.
// Qt 6.4's bridge does this too, but it reports no NumLock, so a screen reader takes the
// keypad's digits for its review commands even with NumLock on; it waits 100 ms for an answer
// and warns on every key it waited for longer; and it pairs answers with keys by their order of
// arrival. The forwarder reports NumLock, waits longer and quietly, keeps each key with its own
// answer and hands the keys on in the order they were typed. Keys it has handed on are no longer
// the window system's, so the bridge lets them pass. Qt 6.4 has no hook for the modifiers the
// bridge reports; the forwarder can go when the bridge reports NumLock.
#pragma once

#include <QKeyEvent>
#include <QObject>
#include <QPointer>
#include <deque>
#include <memory>

namespace calc {

class KeyForwarder final : public QObject {
public:
    KeyForwarder();

    // Takes a key event from the window system while accessibility is on: true when it is
    // taken, to be delivered to `receiver` once the screen reader has let it pass.
    bool take(QObject* receiver, QEvent* event);

private:
    struct Pending {
        quint64 id = 0;
        QPointer<QObject> receiver;
        std::unique_ptr<QKeyEvent> event;
        bool answered = false;
        bool consumed = false;
    };
    void answer(quint64 id, bool consumed);

    std::deque<Pending> queue_;
    quint64 next_id_ = 0;
};

}  // namespace calc
