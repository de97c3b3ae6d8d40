// SPDX-License-Identifier: GPL-3.0-or-later
// Holds back Qt's messages while the application object is made, so that a missing display
// or platform plugin ends the program with one clear line that names it, and exit status 1,
// instead of the abort and the several lines of Qt 6.4 (as of later Qt 6 releases).
#pragma once

namespace calc {

class StartupMessages {
public:
    // `argc` and `argv` as main has them: the line names the program's path and the display.
    StartupMessages(int argc, char** argv);
    ~StartupMessages();
    StartupMessages(const StartupMessages&) = delete;
    StartupMessages& operator=(const StartupMessages&) = delete;
    // Start-up succeeded: pass the held messages on and restore Qt's handler.
    void release();

private:
    bool active_ = true;
};

}  // namespace calc
