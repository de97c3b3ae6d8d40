// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/application/memory_after_burst.h"

#include <malloc.h>

#include <QEvent>

namespace calc {

MemoryAfterBurst::MemoryAfterBurst() {
    quiet_.setSingleShot(true);
    quiet_.setInterval(kQuietMs);
    QObject::connect(&quiet_, &QTimer::timeout, [this] {
        keys_ = 0;
        malloc_trim(0);
    });
}

void MemoryAfterBurst::seen(const QEvent& event) {
    if (event.type() != QEvent::KeyPress || !event.spontaneous()) return;
    if (++keys_ >= kBurstKeys) quiet_.start();  // from the last key of the burst
}

}  // namespace calc
