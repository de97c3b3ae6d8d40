// SPDX-License-Identifier: GPL-3.0-or-later
// The hook for the key forwarder (key_forwarder.h), which stands in for a Qt 6.4 limit.
// The calculator's QApplication: every event goes through it before any event filter, so that
// typed keys reach the screen reader by the calculator's own forwarder and not by Qt's bridge,
// and so that a burst of keys gives its memory back when it is over.
#pragma once

#include <QApplication>

#include "desktop/accessibility/key_forwarder.h"
#include "desktop/application/memory_after_burst.h"

namespace calc {

class Application final : public QApplication {
public:
    Application(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

private:
    MemoryAfterBurst burst_;
    KeyForwarder keys_;
};

}  // namespace calc
