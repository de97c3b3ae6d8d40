// SPDX-License-Identifier: GPL-3.0-or-later
// Runs Google Benchmark programs inside a QApplication on the offscreen platform. The window
// writes a line to standard output for each failed key press, so that goes to /dev/null, and
// the figures go to standard error.
#include <benchmark/benchmark.h>
#include <QApplication>

#include <cstdio>
#include <iostream>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int qt_argc = 1;
    QApplication app(qt_argc, argv);
    if (std::freopen("/dev/null", "w", stdout) == nullptr) return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::ConsoleReporter reporter;
    reporter.SetOutputStream(&std::cerr);
    reporter.SetErrorStream(&std::cerr);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
