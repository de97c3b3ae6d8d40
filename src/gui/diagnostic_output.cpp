// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/diagnostic_output.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>

namespace calc {

void write_without_blocking(int fd, std::string_view text) {
    while (!text.empty()) {
        // A pipe that polls writable takes PIPE_BUF bytes without blocking.
        pollfd p{fd, POLLOUT, 0};
        if (poll(&p, 1, 0) != 1 || (p.revents & POLLOUT) == 0) return;
        const std::size_t chunk = std::min<std::size_t>(text.size(), PIPE_BUF);
        const ssize_t written = write(fd, text.data(), chunk);
        if (written < 0) {
            if (errno == EINTR) continue;
            return;  // EPIPE, ENOSPC, EBADF, EAGAIN, ...: the rest is dropped
        }
        text.remove_prefix(static_cast<std::size_t>(written));
    }
}

}  // namespace calc
