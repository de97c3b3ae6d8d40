// SPDX-License-Identifier: GPL-3.0-or-later
// Qt limit: Qt writes its messages to standard error with writes that wait. No Qt release is
// known to lift it.
// A standard stream that never blocks the window: a pipe or a terminal nobody reads, a full
// disk, a closed or broken stream. A write on the stream's descriptor waits for room where
// the descriptor waits; a poll that says "writable" promises room for one byte, not for a
// line (a terminal whose reader is stopped takes a few hundred lines, then waits). So lines
// go through a description of the stream's own, opened without waiting (the descriptor is
// shared with the shell, which must keep waiting writes). What does not fit now is kept, up to
// 64 KiB, and written as the stream takes it; lines beyond that are dropped, and once the
// stream has taken what was kept, one line says how many.
#pragma once

#include <sys/types.h>
#include <QObject>
#include <QPointer>
#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>

class QSocketNotifier;

namespace calc {

class OutputStream final : public QObject {
public:
    // Writes to descriptor `fd` (1 or 2) as it is at each write.
    explicit OutputStream(int fd);
    ~OutputStream() override;
    OutputStream(const OutputStream&) = delete;
    OutputStream& operator=(const OutputStream&) = delete;

    // Writes `text`, whole lines, from any thread: now, later, or not at all. Never waits.
    void write(std::string_view text);

    // Writes what was kept before the application existed, and watches for room from now on.
    void resume();

    // Bytes kept for later, and lines dropped since the stream last took everything.
    std::size_t kept() const;
    std::size_t dropped() const;

    static constexpr std::size_t kMaxKept = 64 * 1024;

private:
    // Each with mutex_ held.
    void reopen_if_changed();
    // Writes kept bytes until the stream takes no more; whether all were taken.
    bool flush_kept();
    ssize_t write_some(std::string_view bytes);
    void watch_for_room();

    const int fd_;
    int own_ = -1;          // the stream's own description, without waiting; -1 when none
    bool socket_ = false;   // written with send(MSG_DONTWAIT)
    bool regular_ = false;  // a file: its writes do not wait, and it is written at its end
    dev_t device_ = 0;      // what fd_ referred to when own_ was opened
    ino_t inode_ = 0;
    std::string kept_;
    std::size_t dropped_ = 0;
    bool quitting_ = false;     // the event loop has ended
    bool making_room_ = false;  // the notifier is being made
    // Recursive: Qt may warn while a line is written (a notifier made), and the warning is a
    // line for this stream too.
    mutable std::recursive_mutex mutex_;
    QPointer<QSocketNotifier> room_;  // on the window's thread, while bytes are kept
};

}  // namespace calc
