// SPDX-License-Identifier: GPL-3.0-or-later
// Runs GoogleTest inside a QApplication on the offscreen platform. A test that leaves a menu
// or a modal box open fails instead of hanging the run: a watchdog closes them if the test
// still runs after kWatchdogMs (a menu's or a box's own event loop keeps timers running),
// and from then on, every 100 ms, whatever opens, until the test ends; whatever is still
// open when a test ends is closed before the next one.
#include <gtest/gtest.h>
#include <QApplication>
#include <QTimer>
#include <QWidget>

namespace {

constexpr int kWatchdogMs = 15000;

// Closes every open menu and modal box; returns how many it closed.
int close_left_open() {
    int closed = 0;
    for (int i = 0; i < 20; ++i) {
        QWidget* open = QApplication::activePopupWidget();
        if (open == nullptr) open = QApplication::activeModalWidget();
        if (open == nullptr) break;
        open->close();
        ++closed;
    }
    return closed;
}

class LeftOpenGuard final : public ::testing::EmptyTestEventListener {
public:
    LeftOpenGuard() {
        QObject::connect(&watchdog_, &QTimer::timeout, [this] {
            const int closed = close_left_open();
            if (!fired_)
                ADD_FAILURE() << "the test still ran after " << kWatchdogMs << " ms; " << closed
                              << " menus or modal boxes were open and are closed";
            fired_ = true;
            watchdog_.start(100);
        });
    }
    void OnTestStart(const ::testing::TestInfo&) override {
        fired_ = false;
        watchdog_.start(kWatchdogMs);
    }
    void OnTestEnd(const ::testing::TestInfo& test) override {
        watchdog_.stop();
        if (const int closed = close_left_open(); closed > 0)
            std::fprintf(stderr, "%s.%s left %d menus or modal boxes open; closed\n", test.test_suite_name(),
                         test.name(), closed);
    }

private:
    QTimer watchdog_;
    bool fired_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new LeftOpenGuard);  // owned by GoogleTest
    return RUN_ALL_TESTS();
}
