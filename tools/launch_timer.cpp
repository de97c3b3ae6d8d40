// SPDX-License-Identifier: GPL-3.0-or-later
// Starts a program and prints "PID MS": its process id and the milliseconds from exec until a
// top-level window with the given title is mapped and viewable. The program keeps running.
//   launch_timer TITLE PROGRAM [ARGS...]
// With --close, it then asks the window to close, as a window manager does (WM_DELETE_WINDOW),
// waits for the program to end and exits with the program's status.
//   launch_timer --close TITLE PROGRAM [ARGS...]
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "x11_window.h"

namespace {

double now_ms() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

bool viewable(Display* x, Window w) {
    XWindowAttributes a{};
    return XGetWindowAttributes(x, w, &a) != 0 && a.map_state == IsViewable;
}

}  // namespace

// Sends the window manager's close request and returns the program's exit status.
int close_and_wait(Display* x, Window w, pid_t pid) {
    calc::tools::request_close(x, w);
    for (int i = 0; i < 500; ++i) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            if (WIFEXITED(status)) return WEXITSTATUS(status);
            std::fputs("launch_timer: the program was killed by a signal\n", stderr);
            return 1;
        }
        usleep(10000);
    }
    std::fputs("launch_timer: the program did not end after the close request\n", stderr);
    kill(pid, SIGKILL);
    return 1;
}

int main(int argc, char** argv) {
    const bool close_window = argc > 1 && std::strcmp(argv[1], "--close") == 0;
    if (close_window) {
        --argc;
        ++argv;
    }
    if (argc < 3) {
        std::fputs("usage: launch_timer [--close] TITLE PROGRAM [ARGS...]\n", stderr);
        return 2;
    }
    Display* x = XOpenDisplay(nullptr);
    if (x == nullptr) {
        std::fputs("launch_timer: cannot open the display\n", stderr);
        return 1;
    }
    const Window root = DefaultRootWindow(x);
    XSelectInput(x, root, SubstructureNotifyMask);
    XSync(x, False);

    const double start = now_ms();
    const pid_t pid = fork();
    if (pid == 0) {
        execvp(argv[2], argv + 2);
        _exit(127);
    }
    const int fd = ConnectionNumber(x);
    while (now_ms() - start < 15000) {
        while (XPending(x) > 0) {
            XEvent e;
            XNextEvent(x, &e);
            Window w = 0;
            if (e.type == MapNotify) w = e.xmap.window;
            if (e.type == CreateNotify) XSelectInput(x, e.xcreatewindow.window, PropertyChangeMask);
            if (e.type == PropertyNotify) w = e.xproperty.window;
            if (w != 0 && viewable(x, w) && calc::tools::has_title(x, w, argv[1])) {
                std::printf("%d %.3f\n", static_cast<int>(pid), now_ms() - start);
                std::fflush(stdout);
                return close_window ? close_and_wait(x, w, pid) : 0;
            }
        }
        pollfd p{fd, POLLIN, 0};
        poll(&p, 1, 100);
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            std::fputs("launch_timer: the program ended before its window appeared\n", stderr);
            return 1;
        }
    }
    std::fputs("launch_timer: no window appeared\n", stderr);
    kill(pid, SIGTERM);
    return 1;
}
