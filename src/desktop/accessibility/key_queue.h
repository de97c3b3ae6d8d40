// SPDX-License-Identifier: GPL-3.0-or-later
// Part of the key forwarder (key_forwarder.h), which stands in for a Qt 6.4 limit.
// The typed keys that wait for the screen reader's answers, in the order they were typed. Each
// key has the number it was given when it came; an answer finds its key by that number at
// once (the keys' numbers are consecutive from the oldest), so a key costs the same however
// many wait before it. A key leaves the queue, to be delivered or dropped, once it and every
// key before it are answered.
#pragma once

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>

namespace calc {

class KeyQueue {
public:
    // A key that has left the queue: to `receiver` unless the screen reader consumed it.
    struct Ready {
        QPointer<QObject> receiver;
        std::unique_ptr<QEvent> event;
    };

    // Adds a key whose answer is still to come; its number.
    std::uint64_t wait(QObject* receiver, std::unique_ptr<QEvent> event);
    // Adds a key that needs no answer: it goes on as soon as the keys before it have.
    void pass(QObject* receiver, std::unique_ptr<QEvent> event);
    // The screen reader's answer for the key numbered `id`; an unknown or repeated one is ignored.
    void answer(std::uint64_t id, bool consumed);
    // The oldest key, once it and the keys before it are answered and it is not consumed; the
    // consumed ones before it are dropped on the way.
    std::optional<Ready> take_ready();

    std::size_t size() const { return keys_.size(); }
    // The keys whose answer is still to come.
    std::size_t unanswered() const { return unanswered_; }

private:
    struct Key {
        QPointer<QObject> receiver;
        std::unique_ptr<QEvent> event;
        bool answered = false;
        bool consumed = false;
    };
    void add(QObject* receiver, std::unique_ptr<QEvent> event, bool answered);

    std::deque<Key> keys_;
    std::uint64_t first_id_ = 0;  // the number of keys_.front()
    std::size_t unanswered_ = 0;
};

}  // namespace calc
