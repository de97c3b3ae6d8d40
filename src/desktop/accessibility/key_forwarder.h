// SPDX-License-Identifier: GPL-3.0-or-later
// Qt limit: Qt 6.4's AT-SPI bridge reports no NumLock with a key. No Qt release is known to lift
// it.
// Tells the screen reader of every typed key before the window acts on it, as AT-SPI asks: a
// key the screen reader takes for one of its own commands never reaches the window.
// Qt 6.4's bridge does this too, but it reports no NumLock, so a screen reader takes the
// keypad's digits for its review commands even with NumLock on; it waits 100 ms for an answer
// and warns on every key it waited for longer; and it pairs answers with keys by their order of
// arrival. The forwarder reports NumLock, waits longer and quietly, keeps each key with its own
// answer and hands the keys on in the order they were typed. Keys it has handed on are no longer
// the window system's, so the bridge lets them pass. Qt 6.4 has no hook for the modifiers the
// bridge reports; the forwarder can go when the bridge reports NumLock.
// What it holds is bounded: at most kMaxUnanswered keys wait for an answer at a time. Once that
// many wait (a burst), or an answer does not come in time, the screen reader is behind: every
// call given up on stays queued on its side and is worked through still, so each key offered
// would wait its full time. From then on keys are not offered: each is handed on in its turn,
// after the keys before it, without waiting for an answer. One of them at a time is offered
// all the same, without being held, to learn when the screen reader has caught up: once such a
// key's answer comes back within the time a held key waits, keys are offered again. So a burst
// costs a constant time and memory per key, and the window is as quick as before it as soon as
// the screen reader has worked through what it was given.
#pragma once

#include <QObject>
#include <cstddef>
#include <cstdint>

#include "desktop/accessibility/key_queue.h"

class QDBusMessage;

namespace calc {

class KeyForwarder final : public QObject {
public:
    static constexpr std::size_t kMaxUnanswered = 64;

    KeyForwarder();

    // Takes a key event from the window system while accessibility is on: true when it is
    // taken, to be delivered to `receiver` once the screen reader has let it pass.
    bool take(QObject* receiver, QEvent* event);

private:
    void answer(std::uint64_t id, bool consumed);
    // Posts the keys whose turn has come.
    void deliver();
    // Offers a key already handed on, to time the screen reader's answer.
    void probe(const QDBusMessage& call);

    KeyQueue queue_;
    bool behind_ = false;   // the screen reader has not caught up
    bool probing_ = false;  // a key offered to time its answer has not been answered yet
};

}  // namespace calc
