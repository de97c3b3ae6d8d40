// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/application/application.h"

namespace calc {

// Shows each event to the burst counter, then the key forwarder; Qt's own dispatch gets what the
// forwarder declines.
Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event) {
    burst_.seen(*event);
    if (keys_.take(receiver, event)) return true;
    return QApplication::notify(receiver, event);
}

}  // namespace calc
