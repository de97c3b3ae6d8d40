// SPDX-License-Identifier: GPL-3.0-or-later
// The window under a real Wayland compositor: keys, captures, the clipboard and misbehaving
// clipboard owners.
#include <fcntl.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <fstream>
#include <string>

#include "capture_checks.h"
#include "gui/help.h"
#include "wayland_fixture.h"

namespace calc {
namespace {

using Wayland = testing::WaylandWindow;

std::string drawing_faults(const QImage& shot, const CalculatorWindow& root) {
    const bool shortened = root.display()->text().toStdString() != root.display_whole_text().toStdString();
    return testing::joined(testing::key_edge_faults(shot, root)) +
           testing::joined(testing::display_bevel_faults(shot, root)) +
           testing::joined(testing::display_text_faults(shot, root, shortened));
}

long resident_kib() {
    std::ifstream status("/proc/self/status");
    std::string word;
    while (status >> word)
        if (word == "VmRSS:") {
            long kib = 0;
            status >> kib;
            return kib;
        }
    return 0;
}

TEST_F(Wayland, KeysShowTheirTextAndTheCapturesHoldTheDrawingRules) {
    CalculatorWindow& root = session_->root();
    const qreal d = root.devicePixelRatioF();
    type({"1", "2", "*", "3", "+"});
    ASSERT_EQ(wait_for("36+"), "36+");
    QImage shot = capture();
    ASSERT_EQ(shot.width(), std::lround(root.width() * d)) << "a capture in device pixels, at scale " << d;
    EXPECT_EQ(drawing_faults(shot, root), "");

    type({"-k", "Escape", "123456789012345678"});
    ASSERT_EQ(wait_for("123456789012345678"), "123456789012345678");
    EXPECT_TRUE(root.display()->text().startsWith(QLatin1String("..."))) << "18 digits at 380 px are shortened";
    EXPECT_EQ(drawing_faults(capture(), root), "");

    type({"-k", "Tab"});
    QPushButton* seven = session_->key("7");
    for (int i = 0; i < 100 && root.focusWidget() != seven; ++i) QTest::qWait(10);
    ASSERT_EQ(root.focusWidget(), seven);
    EXPECT_EQ(drawing_faults(capture(), root), "") << "with the focus ring on 7";
}

TEST_F(Wayland, CopyAndPasteGoThroughTheSeatsSelection) {
    // Standard output, where a failed copy is reported, is a pipe meanwhile: a copy that
    // worked writes nothing there.
    int out[2];
    ASSERT_EQ(pipe2(out, O_NONBLOCK | O_CLOEXEC), 0);
    const int saved = dup(STDOUT_FILENO);
    dup2(out[1], STDOUT_FILENO);
    type({"4", "2", "-M", "ctrl", "-k", "c", "-m", "ctrl"});
    const std::string shown = wait_for("42");
    QTest::qWait(200);
    dup2(saved, STDOUT_FILENO);
    close(saved);
    close(out[1]);
    char written[256];
    const ssize_t n = read(out[0], written, sizeof written);
    close(out[0]);
    ASSERT_EQ(shown, "42");
    EXPECT_LE(n, 0) << "a copy that worked wrote: "
                    << std::string(written, static_cast<std::size_t>(std::max<ssize_t>(n, 0)));
    EXPECT_EQ(testing::run(QStringLiteral("wl-paste"), {QStringLiteral("-n")}), "42");
    testing::run(QStringLiteral("wl-copy"), {QStringLiteral("12.5")});
    type({"-k", "Escape", "-M", "ctrl", "-k", "v", "-m", "ctrl"});
    EXPECT_EQ(wait_for("12.5"), "12.5");
}

// A clipboard owner of the tests' own, misbehaving as `mode` says.
class Owner {
public:
    explicit Owner(const QString& mode, const QString& text = QString(), int delay_ms = 0) {
        process_.start(QStringLiteral("python3"),
                       {QString::fromLocal8Bit(qgetenv("CALC_WAYLAND_OWNER")), mode, text, QString::number(delay_ms)});
        QElapsedTimer clock;
        clock.start();
        while (!process_.canReadLine() && clock.elapsed() < 5000) QTest::qWait(10);
        ready_ = process_.readLine().trimmed() == "ready";
    }
    ~Owner() {
        process_.kill();
        process_.waitForFinished(2000);
    }
    bool ready() const { return ready_; }

private:
    QProcess process_;
    bool ready_ = false;
};

struct HostileRow {
    const char* mode;
};

class WaylandPaste : public testing::WaylandWindow, public ::testing::WithParamInterface<HostileRow> {};

// While the owner stalls, trickles or floods, the window answers at once (Tab moves the focus,
// the event loop never waits), the paste types nothing after about 2 s, a key typed meanwhile
// acts after it, and memory does not grow with what the owner sends.
TEST_P(WaylandPaste, AMisbehavingOwnerNeitherFreezesTheWindowNorFillsItsMemory) {
    Owner owner(QString::fromLatin1(GetParam().mode));
    ASSERT_TRUE(owner.ready());
    CalculatorWindow& root = session_->root();
    type({"-k", "Escape"});
    ASSERT_EQ(wait_for("0"), "0");
    const long memory_before = resident_kib();
    QElapsedTimer clock;
    qint64 last_tick = 0;
    qint64 longest_gap = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        longest_gap = std::max(longest_gap, clock.elapsed() - last_tick);
        last_tick = clock.elapsed();
    });
    clock.start();
    ticker.start(10);
    type({"-M", "ctrl", "-k", "v", "-m", "ctrl", "-k", "Tab", "7"});
    const qint64 typed = clock.elapsed();
    QPushButton* seven = session_->key("7");
    // The window's focus, whether or not the compositor has it active at this moment (each
    // wtype's keyboard takes the keyboard's focus away and back as it comes and goes).
    while (root.focusWidget() != seven && clock.elapsed() - typed < 1000) QTest::qWait(10);
    EXPECT_EQ(root.focusWidget(), seven) << "Tab moved the focus within 1 s of the keys, during the paste";
    EXPECT_EQ(wait_for("7", 4000), "7") << "the paste typed nothing and the 7 typed meanwhile came after it";
    EXPECT_LT(clock.elapsed() - typed, 3000) << "the paste gave up after about 2 s";
    EXPECT_FALSE(root.paste_pending());
    ticker.stop();
    EXPECT_LT(longest_gap, 250) << "the event loop waited";
    EXPECT_LT(resident_kib() - memory_before, 16 * 1024) << "memory grew with what the owner sent";
}

INSTANTIATE_TEST_SUITE_P(Owners, WaylandPaste,
                         ::testing::Values(HostileRow{"silent"}, HostileRow{"trickle"}, HostileRow{"flood"}),
                         [](const auto& row) { return std::string(row.param.mode); });

// At once, after 0.3 s and after 1 s: within the paste's 2-s deadline, as on X11.
TEST_F(Wayland, AWellBehavedOwnersTextIsPasted) {
    for (const auto& [delay_ms, text] : {std::pair{0, "42.5"}, std::pair{300, "4\u00D75"}, std::pair{1000, "7-2"}}) {
        Owner owner(QStringLiteral("answer"), QString::fromUtf8(text), delay_ms);
        ASSERT_TRUE(owner.ready());
        type({"-k", "Escape", "-M", "ctrl", "-k", "v", "-m", "ctrl"});
        EXPECT_EQ(wait_for(text, 3000), text) << "answered after " << delay_ms << " ms";
    }
}

// The reader takes at most 4 KiB: a text of exactly 4,096 bytes (a number and spaces, which
// the paste trims) is pasted, one of 4,097 is not.
TEST_F(Wayland, TheReadersSizeBoundIsExactly4KiB) {
    for (const int size : {4096, 4097}) {
        const QString text = QStringLiteral("73") + QString(size - 2, QLatin1Char(' '));
        Owner owner(QStringLiteral("answer"), text);
        ASSERT_TRUE(owner.ready());
        type({"-k", "Escape", "-M", "ctrl", "-k", "v", "-m", "ctrl"});
        if (size == 4096) {
            EXPECT_EQ(wait_for("73"), "73") << size << " bytes";
        } else {
            QTest::qWait(1500);
            EXPECT_EQ(wait_for("0", 500), "0") << size << " bytes: more than the reader takes";
        }
    }
}

// The help box as the compositor places it: inside the output, and OK on it as drawn. (On
// Wayland the compositor, not the program, chooses where a window goes.)
TEST_F(Wayland, TheHelpBoxFitsTheOutput) {
    const bool opened = session_->inspect_help_box(
        [&] { QTimer::singleShot(0, session_->root().help_button(), &QPushButton::click); },
        [&](HelpBox& shown_box) {
            HelpBox* box = &shown_box;
            std::optional<QRect> placed;
            for (int i = 0; i < 100 && !placed; ++i) {
                QTest::qWait(20);
                placed = compositor_rect(QStringLiteral("Help"));
            }
            ASSERT_TRUE(placed) << "the compositor does not show the help box";
            QTest::qWait(200);
            const QRect output = box->screen()->geometry();
            std::printf("output %dx%d, scale %.2f, font %s %d pt: box %dx%d at %d,%d\n", output.width(),
                        output.height(), box->devicePixelRatioF(), qPrintable(box->font().family()),
                        box->font().pointSize(), placed->width(), placed->height(), placed->x(), placed->y());
            EXPECT_TRUE(output.contains(*placed)) << "the box is not inside the output";
            EXPECT_FALSE(box->text_label()->wordWrap());
            // OK is somewhere in what the compositor shows of the box as it draws itself (the
            // window's decoration, Qt's own on Wayland, moves it down by its title bar).
            QPushButton* ok = box->ok_button();
            const QImage drawn = ok->grab().toImage().convertToFormat(QImage::Format_RGB32);
            QImage shown;
            const qreal d = box->devicePixelRatioF();
            const QPoint expected = ok->mapTo(box, QPoint(0, 0)) * d;
            const auto matches = [&](QPoint at) {
                if (!QRect(QPoint(0, 0), shown.size()).contains(QRect(at, drawn.size()))) return false;
                for (int y = 0; y < drawn.height(); ++y)
                    for (int x = 0; x < drawn.width(); ++x)
                        if (drawn.pixel(x, y) != shown.pixel(at.x() + x, at.y() + y)) return false;
                return true;
            };
            // The compositor may show the box a few frames after it has placed it.
            bool found = false;
            for (int attempt = 0; attempt < 15 && !found; ++attempt) {
                if (attempt > 0) QTest::qWait(200);
                shown = capture_area(*placed);
                for (int dy = -8; dy <= 64 * d && !found; ++dy)
                    for (int dx = -16; dx <= 16 && !found; ++dx) found = matches(expected + QPoint(dx, dy));
            }
            EXPECT_TRUE(found) << "OK as the compositor shows it is not OK as drawn, or not inside the output";
        });
    EXPECT_TRUE(opened) << "\"?\" opened no help box";
}

}  // namespace
}  // namespace calc
