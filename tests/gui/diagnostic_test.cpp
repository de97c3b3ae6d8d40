// SPDX-License-Identifier: GPL-3.0-or-later
// The window writes the engine's diagnostic line to the process's standard output.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "session.h"

namespace calc {
namespace {

// Standard output goes to a temporary file while it lives.
class StdoutToFile {
public:
    StdoutToFile() : file_(std::tmpfile()), saved_(dup(STDOUT_FILENO)) {
        std::fflush(stdout);
        if (file_ != nullptr) dup2(fileno(file_), STDOUT_FILENO);
    }
    ~StdoutToFile() { restore(); }
    StdoutToFile(const StdoutToFile&) = delete;
    StdoutToFile& operator=(const StdoutToFile&) = delete;

    // Puts standard output back and returns what was written to it.
    std::string restore() {
        if (saved_ < 0) return text_;
        std::fflush(stdout);
        dup2(saved_, STDOUT_FILENO);
        close(saved_);
        saved_ = -1;
        if (file_ == nullptr) return text_;
        std::rewind(file_);
        char buf[4096];
        std::size_t n = 0;
        while ((n = std::fread(buf, 1, sizeof buf, file_)) > 0) text_.append(buf, n);
        std::fclose(file_);
        file_ = nullptr;
        return text_;
    }

private:
    std::FILE* file_;
    int saved_;
    std::string text_;
};

TEST(Diagnostic, AFailedKeyPressWritesOneLineToStandardOutput) {
    testing::Session s;
    s.type("1 7 1");
    StdoutToFile out;
    s.press("x!");
    s.press("7");
    EXPECT_EQ(out.restore(), "Error during click handling for 'x!': integer too large to convert to float\n");
    EXPECT_EQ(s.shown(), "7");
}

}  // namespace
}  // namespace calc
