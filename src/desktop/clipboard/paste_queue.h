// SPDX-License-Identifier: GPL-3.0-or-later
// Not a Qt limit: the order of what a paste brings and the keys typed while it is read.
// The paste's state: at most one clipboard read at a time, on a thread of its own, and the
// keys typed meanwhile, queued behind it in the order typed. A second paste asked for while
// one is pending is queued like a key, and reads the clipboard again once the first has
// acted. Nothing acts behind a modal box (the help): a text that arrives while one is open,
// and the keys behind it, wait until it closes.
#pragma once

#include <QObject>
#include <QTimer>
#include <deque>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <thread>

namespace calc {

class PasteQueue final : public QObject {
public:
    // Reads the clipboard's text, on the reading thread; gives up when `stop` is requested.
    using Reader = std::function<std::optional<std::string>(std::stop_token stop)>;
    // Takes one key value, on the window's thread.
    using Sink = std::function<void(std::string_view key)>;

    // `typed_nothing` runs when a paste's text types no key (no text, or not a calculation).
    PasteQueue(Reader reader, Sink sink, std::function<void()> typed_nothing);
    ~PasteQueue() override;  // stops a pending read and waits for its thread
    PasteQueue(const PasteQueue&) = delete;
    PasteQueue& operator=(const PasteQueue&) = delete;

    // Reads the clipboard and types its text as keys; while a paste is pending, queued.
    void paste();
    // A key typed: to the sink at once, or queued while a paste is pending.
    void type(std::string_view key);
    // A read is running, or its text or queued keys wait for a modal box to close.
    bool pending() const { return reading_ || arrived_.has_value() || !queue_.empty(); }

private:
    struct Entry {
        bool paste;       // a queued paste, or
        std::string key;  // a queued key
    };
    void read();
    void arrive(std::optional<std::string> text);
    void drain();

    Reader reader_;
    Sink sink_;
    std::function<void()> typed_nothing_;
    bool reading_ = false;
    std::optional<std::optional<std::string>> arrived_;  // a read's text, not yet typed
    std::deque<Entry> queue_;
    QTimer retry_;         // looks again for the modal box while something waits for it to close
    std::jthread thread_;  // last: stopped and joined before anything it refers to goes
};

}  // namespace calc
