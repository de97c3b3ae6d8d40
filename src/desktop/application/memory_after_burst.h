// SPDX-License-Identifier: GPL-3.0-or-later
// Not a Qt limit: the C library's allocator keeps what is freed.
// Gives the memory of a burst of keys back to the system once the keys are over. A burst (a
// key held down for minutes, a program typing thousands of keys) fills the window system's
// queues, Qt's and the accessibility bus's with many small blocks; freed, they stay with the
// C library's allocator, and the process stays tens of megabytes larger than it was. After
// many keys and a second without one, the free memory is handed back (malloc_trim).
#pragma once

#include <QTimer>

class QEvent;

namespace calc {

class MemoryAfterBurst {
public:
    // Keys since the last hand-back beyond which one is due.
    static constexpr int kBurstKeys = 5000;
    static constexpr int kQuietMs = 1000;

    MemoryAfterBurst();
    // Counts a key event; cheap for any other.
    void seen(const QEvent& event);

private:
    QTimer quiet_;
    int keys_ = 0;
};

}  // namespace calc
