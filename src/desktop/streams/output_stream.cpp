// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/streams/output_stream.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QMetaObject>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <string>

namespace calc {

OutputStream::OutputStream(int fd) : fd_(fd) {}

OutputStream::~OutputStream() {
    if (own_ >= 0) close(own_);
}

void OutputStream::reopen_if_changed() {
    struct stat now = {};
    if (fstat(fd_, &now) != 0) {  // closed since: nothing to write to
        if (own_ >= 0) close(own_);
        own_ = -1;
        regular_ = socket_ = false;
        device_ = 0;
        inode_ = 0;
        return;
    }
    if (now.st_dev == device_ && now.st_ino == inode_ && (own_ >= 0 || regular_ || socket_)) return;
    if (own_ >= 0) close(own_);
    own_ = -1;
    if (room_ != nullptr) room_->deleteLater();  // it watched the old description
    room_ = nullptr;
    device_ = now.st_dev;
    inode_ = now.st_ino;
    regular_ = S_ISREG(now.st_mode);
    socket_ = S_ISSOCK(now.st_mode);
    if (regular_ || socket_) return;
    // A pipe or a terminal: a description of its own, through the process's link to it.
    const std::string link = "/proc/self/fd/" + std::to_string(fd_);
    own_ = open(link.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
}

ssize_t OutputStream::write_some(std::string_view bytes) {
    if (socket_) return send(fd_, bytes.data(), bytes.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
    if (regular_) return ::write(fd_, bytes.data(), bytes.size());
    if (own_ >= 0) return ::write(own_, bytes.data(), bytes.size());
    errno = EAGAIN;  // a pipe without a reader, or no way to write without waiting
    return -1;
}

bool OutputStream::flush_kept() {
    while (!kept_.empty()) {
        const ssize_t n = write_some(kept_);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            // Closed, broken or full for good: what was kept can never be written.
            dropped_ += static_cast<std::size_t>(std::count(kept_.begin(), kept_.end(), '\n'));
            kept_.clear();
            return false;
        }
        if (n <= 0) return false;
        kept_.erase(0, static_cast<std::size_t>(n));
    }
    if (dropped_ == 0) return true;
    // Said once the stream takes lines again; kept for later if it takes only part.
    kept_ = "calculator: " + std::to_string(dropped_) + " line" + (dropped_ == 1 ? "" : "s") +
            " of output could not be written in time and were left out\n";
    dropped_ = 0;
    return flush_kept();
}

void OutputStream::write(std::string_view text) {
    const std::lock_guard lock(mutex_);
    reopen_if_changed();
    if (!regular_ && !socket_ && own_ < 0) return;  // nowhere to write: as /dev/null
    const bool was_empty = kept_.empty();
    if (was_empty || flush_kept()) {
        kept_.append(text);
        flush_kept();
    } else if (kept_.size() + text.size() <= kMaxKept) {
        kept_.append(text);
    } else {
        dropped_ += static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
    }
    if (!kept_.empty()) watch_for_room();
}

void OutputStream::watch_for_room() {
    // The notifier lives on the application's thread; a write from another thread asks it there.
    // A pipe or a terminal is watched through its own description, a socket through the shared
    // one (its sends do not wait); a file always has room.
    const int watched = socket_ ? fd_ : own_;
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr || watched < 0 || quitting_) return;
    if (QThread::currentThread() != app->thread()) {
        QMetaObject::invokeMethod(
            this,
            [this] {
                const std::lock_guard lock(mutex_);
                if (!kept_.empty()) watch_for_room();
            },
            Qt::QueuedConnection);
        return;
    }
    // A message Qt gives while the notifier is made comes back here: it waits for this one.
    if (room_ != nullptr || making_room_) return;
    making_room_ = true;
    room_ = new QSocketNotifier(watched, QSocketNotifier::Write, this);
    making_room_ = false;
    QObject::connect(room_, &QSocketNotifier::activated, this, [this] {
        const std::lock_guard lock(mutex_);
        const std::size_t before = kept_.size();
        if (flush_kept() || (own_ < 0 && !socket_)) {  // nothing left to write, or nowhere
            room_->deleteLater();
            room_ = nullptr;
        } else if (kept_.size() == before && room_ != nullptr) {
            // A terminal may say it has room and then take nothing (a line's end needs two
            // places): asked again a moment later, not at once and for ever.
            room_->setEnabled(false);
            QTimer::singleShot(50, room_, [notifier = room_] {
                if (notifier != nullptr) notifier->setEnabled(true);
            });
        }
    });
}

void OutputStream::resume() {
    // The notifier goes with the event loop: after it, a write tries once and keeps the rest.
    if (QCoreApplication* app = QCoreApplication::instance())
        QObject::connect(app, &QCoreApplication::aboutToQuit, this, [this] {
            const std::lock_guard lock(mutex_);
            delete room_;
            room_ = nullptr;
            quitting_ = true;
        });
    const std::lock_guard lock(mutex_);
    reopen_if_changed();
    if (!kept_.empty() && !flush_kept()) watch_for_room();
}

std::size_t OutputStream::kept() const {
    const std::lock_guard lock(mutex_);
    return kept_.size();
}

std::size_t OutputStream::dropped() const {
    const std::lock_guard lock(mutex_);
    return dropped_;
}

}  // namespace calc
