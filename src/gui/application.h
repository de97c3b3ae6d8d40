// SPDX-License-Identifier: GPL-3.0-or-later
// The calculator's QApplication: every event goes through it before any event filter, so that
// typed keys reach the screen reader by the calculator's own forwarder and not by Qt's bridge.
#pragma once

#include <QApplication>

#include "gui/key_forwarder.h"

namespace calc {

class Application final : public QApplication {
public:
    Application(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

private:
    KeyForwarder keys_;
};

}  // namespace calc
