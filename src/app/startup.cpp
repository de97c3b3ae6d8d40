// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/startup.h"

#include <unistd.h>

#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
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

// Only touched while the application object is constructed, on the one thread: the message
// handler is a plain function, so what it needs is here.
std::vector<Held>* held_messages = nullptr;
QtMessageHandler previous_handler = nullptr;
std::string* program_path = nullptr;  // as it was started, for the suggested command
std::string* display_argument = nullptr;

// The text between the first pair of double quotes in `message` after `prefix`, if it starts so.
std::optional<std::string> quoted_after(const QString& message, const char* prefix) {
    const QString p = QString::fromLatin1(prefix);
    if (!message.startsWith(p)) return std::nullopt;
    const qsizetype end = message.indexOf(QLatin1Char('"'), p.size());
    if (end < 0) return std::nullopt;
    return message.mid(p.size(), end - p.size()).toStdString();
}

// Whether an executable `name` is in one of the PATH's folders.
bool on_path(std::string_view name) {
    const char* path = std::getenv("PATH");
    std::string_view rest = path != nullptr ? path : "";
    while (true) {
        const std::size_t colon = rest.find(':');
        const std::string_view folder = rest.substr(0, colon);
        const std::string file = std::string(folder.empty() ? "." : folder) + "/" + std::string(name);
        if (access(file.c_str(), X_OK) == 0) return true;
        if (colon == std::string_view::npos) return false;
        rest.remove_prefix(colon + 1);
    }
}

// One line that names what failed: a platform plugin that is missing or cannot start, or
// the display that cannot be opened.
std::string startup_failure_line() {
    for (const Held& m : *held_messages) {
        if (const auto name = quoted_after(m.message, "Could not find the Qt platform plugin \""))
            return "calculator: cannot load the Qt platform plugin \"" + *name + "\": it is not installed";
    }
    bool display_failed = false;
    std::optional<std::string> plugin;
    for (const Held& m : *held_messages) {
        if (m.message.startsWith(QLatin1String("could not connect to display"))) display_failed = true;
        if (!plugin) plugin = quoted_after(m.message, "Could not load the Qt platform plugin \"");
    }
    if (!display_failed && plugin)
        return "calculator: the Qt platform plugin \"" + *plugin + "\" is installed but cannot start";
    // The display that was tried: Qt's -display argument wins over DISPLAY.
    std::string tried;
    if (!display_argument->empty()) {
        tried = " (-display " + *display_argument + ")";
    } else if (const char* display = std::getenv("DISPLAY"); display != nullptr && *display != '\0') {
        tried = std::string(" (DISPLAY=") + display + ")";
    }
    // xvfb-run needs xauth too; where either is missing, the line says how to get them.
    const std::string install = on_path("xvfb-run") && on_path("xauth") ? "" : "sudo apt install xvfb xauth, then ";
    return "calculator: cannot open a display" + tried +
           "; run it in a desktop session, or under a virtual X server: " + install + "xvfb-run -a " + *program_path;
}

void hold_message(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtFatalMsg) {
        const std::string line = startup_failure_line() + "\n";
        std::fputs(line.c_str(), stderr);
        std::fflush(stderr);
        std::_Exit(1);
    }
    if (held_messages != nullptr)
        held_messages->push_back({type, context.file, context.line, context.function, context.category, message});
}

}  // namespace

StartupMessages::StartupMessages(int argc, char** argv) {
    // Started by a path ("build/run/calculator"), it is suggested with that path; found on the
    // PATH, by its name.
    const std::string started = argc > 0 && argv[0] != nullptr ? argv[0] : "";
    program_path = new std::string(started.find('/') != std::string::npos ? started : "calculator");
    display_argument = new std::string();
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string_view(argv[i]) == "-display" || std::string_view(argv[i]) == "--display")
            *display_argument = argv[i + 1];
    held_messages = new std::vector<Held>();
    previous_handler = qInstallMessageHandler(hold_message);
}

StartupMessages::~StartupMessages() { release(); }

void StartupMessages::release() {
    if (!active_) return;
    active_ = false;
    qInstallMessageHandler(previous_handler);
    for (const Held& m : *held_messages)
        qt_message_output(m.type, QMessageLogContext(m.file, m.line, m.function, m.category), m.message);
    delete held_messages;
    held_messages = nullptr;
    delete program_path;
    program_path = nullptr;
    delete display_argument;
    display_argument = nullptr;
}

}  // namespace calc
