// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/accessibility/key_queue.h"

#include <utility>

namespace calc {

// Keys enter at the back through one helper and leave only from the front. A later key's answer is
// recorded at once, but takes effect only when its turn comes.
void KeyQueue::add(QObject* receiver, std::unique_ptr<QEvent> event, bool answered) {
    keys_.push_back(Key{receiver, std::move(event), answered, false});
    if (!answered) ++unanswered_;
}

std::uint64_t KeyQueue::wait(QObject* receiver, std::unique_ptr<QEvent> event) {
    add(receiver, std::move(event), false);
    return first_id_ + keys_.size() - 1;
}

void KeyQueue::pass(QObject* receiver, std::unique_ptr<QEvent> event) { add(receiver, std::move(event), true); }

void KeyQueue::answer(std::uint64_t id, bool consumed) {
    // With first_id_ at 5 and three keys held, ids 5 to 7 map to indexes 0 to 2, while 4 and 8
    // return here. Testing the lower bound first keeps the unsigned subtraction from wrapping.
    if (id < first_id_ || id - first_id_ >= keys_.size()) return;
    Key& key = keys_[static_cast<std::size_t>(id - first_id_)];
    if (key.answered) return;
    key.answered = true;
    key.consumed = consumed;
    --unanswered_;
}

std::optional<KeyQueue::Ready> KeyQueue::take_ready() {
    while (!keys_.empty() && keys_.front().answered) {
        Key front = std::move(keys_.front());
        keys_.pop_front();
        ++first_id_;
        if (!front.consumed && front.receiver) return Ready{front.receiver, std::move(front.event)};
    }
    return std::nullopt;
}

}  // namespace calc
