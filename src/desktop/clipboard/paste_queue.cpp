// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/clipboard/paste_queue.h"

#include <QApplication>
#include <vector>

#include "engine/paste.h"

namespace calc {

namespace {
// Feeds pasted text and typed keys to one sink in the order they were asked for. A read's result
// travels from the reading thread through arrive() to drain(), which types it and then empties the
// queue until another paste starts a read.
constexpr int kModalRetryMs = 50;
}

PasteQueue::PasteQueue(Reader reader, Sink sink, std::function<void()> typed_nothing)
    : reader_(std::move(reader)), sink_(std::move(sink)), typed_nothing_(std::move(typed_nothing)) {
    retry_.setSingleShot(true);
    QObject::connect(&retry_, &QTimer::timeout, this, [this] { drain(); });
}

PasteQueue::~PasteQueue() = default;

void PasteQueue::paste() {
    if (pending()) {
        queue_.push_back({true, {}});
        return;
    }
    read();
}

void PasteQueue::type(std::string_view key) {
    if (pending()) {
        queue_.push_back({false, std::string(key)});
        return;
    }
    sink_(key);
}

void PasteQueue::read() {
    reading_ = true;
    // The previous thread, if any, has posted its text and is ending: joined here.
    thread_ = std::jthread([this](std::stop_token stop) {
        std::optional<std::string> text = reader_(stop);
        auto deliver = [this, text = std::move(text)] { arrive(text); };
        // Queued, so arrive() runs from the event loop of this object's thread, not on the reading
        // thread.
        QMetaObject::invokeMethod(this, std::move(deliver), Qt::QueuedConnection);
    });
}

void PasteQueue::arrive(std::optional<std::string> text) {
    reading_ = false;
    // Holds a value even when the read gave no text, so drain() still reaches typed_nothing_.
    arrived_ = std::move(text);
    drain();
}

void PasteQueue::drain() {
    if (QApplication::activeModalWidget() != nullptr) {
        retry_.start(kModalRetryMs);
        return;
    }
    if (arrived_) {
        const std::optional<std::string> text = std::move(*arrived_);
        // Moving from it leaves it engaged; without the reset, pending() would stay true.
        arrived_.reset();
        const auto keys = text ? keys_for_paste(*text) : std::vector<std::string_view>{};
        for (const std::string_view key : keys) sink_(key);
        if (keys.empty() && typed_nothing_) typed_nothing_();
    }
    // With 7, paste, 8 queued, 7 is typed, the paste sets reading_, and 8 stays until arrive()
    // drains again.
    while (!queue_.empty() && !reading_) {
        Entry next = std::move(queue_.front());
        queue_.pop_front();
        if (next.paste) {
            read();  // the keys queued after it wait for its text
        } else {
            sink_(next.key);
        }
    }
}

}  // namespace calc
