// SPDX-License-Identifier: GPL-3.0-or-later
// Qt's messages (its warnings, and its debug output where QT_LOGGING_RULES asks for it) go to
// standard error through an OutputStream, formatted as Qt formats them (QT_MESSAGE_PATTERN),
// in place of Qt's own writes, which wait for a full stream.
#pragma once

#include <QtGlobal>

namespace calc {

class OutputStream;

class QtMessagesTo final {
public:
    // From now until this object goes; one at a time.
    explicit QtMessagesTo(OutputStream& stream);
    ~QtMessagesTo();
    QtMessagesTo(const QtMessagesTo&) = delete;
    QtMessagesTo& operator=(const QtMessagesTo&) = delete;

private:
    QtMessageHandler previous_;
};

}  // namespace calc
