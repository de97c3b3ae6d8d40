// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/streams/qt_messages.h"

#include <QString>
#include <atomic>

#include "desktop/streams/output_stream.h"

namespace calc {

namespace {

// The handler is a plain function: the stream it writes to is here while a QtMessagesTo lives.
std::atomic<OutputStream*> target{nullptr};

void to_stream(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    OutputStream* stream = target.load();
    if (stream == nullptr) return;
    const QString line = qFormatLogMessage(type, context, message) + QLatin1Char('\n');
    stream->write(line.toStdString());
}

}  // namespace

QtMessagesTo::QtMessagesTo(OutputStream& stream) {
    target.store(&stream);
    previous_ = qInstallMessageHandler(to_stream);
}

QtMessagesTo::~QtMessagesTo() {
    qInstallMessageHandler(previous_);
    target.store(nullptr);
}

}  // namespace calc
