/*
 * Holds back the messages Qt reports while a StartupMessages object is active and passes them on
 * later, in their order. The constructor installs hold_message, which appends each message to a
 * list at file scope. release(), called directly or by the destructor, puts the earlier handler
 * back and replays the list through it. A fatal message is not held: it ends the process at once.
 */
#include "gui/startup.h"

#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace calc {

namespace {

// The context's strings are static in Qt, so their pointers can be kept.
struct Held {
    QtMsgType type;
    const char* file;
    int line;
    const char* function;
    const char* category;
    QString message;
};

// Only touched while the application object is constructed, on the one thread.
std::vector<Held>* held_messages = nullptr;
QtMessageHandler previous_handler = nullptr;

void hold_message(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    // Qt aborts the process once a handler returns from a fatal message, so this leaves first,
    // with status 1. _Exit runs no destructors, so the held messages are dropped.
    if (type == QtFatalMsg) {
        const char* display = std::getenv("DISPLAY");
        const std::string line =
            std::string("calculator: cannot open a display") +
            (display != nullptr && *display != '\0' ? std::string(" (DISPLAY=") + display + ")" : std::string()) +
            "; run it in a desktop session, or under a virtual X server: xvfb-run calculator\n";
        std::fputs(line.c_str(), stderr);
        std::fflush(stderr);
        std::_Exit(1);
    }
    if (held_messages != nullptr)
        held_messages->push_back({type, context.file, context.line, context.function, context.category, message});
}

}  // namespace

StartupMessages::StartupMessages() {
    held_messages = new std::vector<Held>();
    previous_handler = qInstallMessageHandler(hold_message);
}

StartupMessages::~StartupMessages() { release(); }

void StartupMessages::release() {
    if (!active_) return;
    active_ = false;
    // The earlier handler must be back before the replay: otherwise each replayed message would
    // return to hold_message and grow the vector being looped over.
    qInstallMessageHandler(previous_handler);
    for (const Held& m : *held_messages)
        qt_message_output(m.type, QMessageLogContext(m.file, m.line, m.function, m.category), m.message);
    delete held_messages;
    held_messages = nullptr;
}

}  // namespace calc
