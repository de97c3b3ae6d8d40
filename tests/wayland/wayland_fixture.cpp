// SPDX-License-Identifier: GPL-3.0-or-later
#include "wayland_fixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>
#include <QWindow>

namespace calc::testing {

namespace {

// A window's rectangle in the compositor's layout (logical pixels), found by process id and,
// unless empty, title.
std::optional<QRect> window_rect(const QJsonObject& node, qint64 pid, const QString& title) {
    // A node without a pid reads as 0, which is not this process's id, so outputs and plain
    // containers are passed over and their children searched.
    if (node.value(QStringLiteral("pid")).toInteger() == pid && node.contains(QStringLiteral("app_id")) &&
        (title.isEmpty() || node.value(QStringLiteral("name")).toString() == title)) {
        const QJsonObject r = node.value(QStringLiteral("rect")).toObject();
        return QRect(r.value(QStringLiteral("x")).toInt(), r.value(QStringLiteral("y")).toInt(),
                     r.value(QStringLiteral("width")).toInt(), r.value(QStringLiteral("height")).toInt());
    }
    // Depth first, tiled children before floating ones. The first match wins, so with an empty
    // title and several windows the order of the tree decides.
    for (const auto* key : {"nodes", "floating_nodes"})
        for (const QJsonValue child : node.value(QLatin1String(key)).toArray())
            if (auto found = window_rect(child.toObject(), pid, title)) return found;
    return std::nullopt;
}

}  // namespace

// Polls with qWait instead of blocking in waitForFinished, because the program may need this
// process to answer: wl-paste asks the calculator's own window for the text it copied. A program
// that cannot start also ends the loop, and the result is then empty.
QByteArray run(const QString& program, const QStringList& arguments, int timeout_ms) {
    QProcess process;
    process.start(program, arguments);
    QElapsedTimer clock;
    clock.start();
    while (process.state() != QProcess::NotRunning && clock.elapsed() < timeout_ms) QTest::qWait(10);
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        // Lets the killed process end before its QProcess is destroyed. The failure is not fatal,
        // so the output so far is still returned.
        process.waitForFinished(1000);
        ADD_FAILURE() << program.toStdString() << " did not end within " << timeout_ms << " ms";
    }
    return process.readAllStandardOutput();
}

void WaylandWindow::SetUp() {
    // A failed ASSERT here leaves SetUp at once, and GoogleTest then skips the test body but still
    // calls TearDown.
    ASSERT_TRUE(QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        << "runs on the Wayland platform, under with_sway.sh";
    session_ = std::make_unique<Session>();
    QWidget& root = session_->root();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&root));
    // The keyboard's focus, which Wayland gives with its first enter event.
    QElapsedTimer clock;
    clock.start();
    while (QGuiApplication::focusWindow() != root.windowHandle() && clock.elapsed() < 5000) QTest::qWait(10);
    // Keys from wtype go to whichever window has the keyboard, so without the focus a test would
    // type into nothing.
    ASSERT_EQ(QGuiApplication::focusWindow(), root.windowHandle()) << "the compositor gives the window the keyboard";
}

// Destroys the window after each test; harmless when SetUp stopped before making the session.
void WaylandWindow::TearDown() { session_.reset(); }

void WaylandWindow::type(const QStringList& arguments) {
    // Each wtype makes a new virtual keyboard, whose first keys may come before the window has
    // taken its keymap: it waits 150 ms first, and 20 ms between keys.
    run(QStringLiteral("wtype"),
        QStringList{QStringLiteral("-s"), QStringLiteral("150"), QStringLiteral("-d"), QStringLiteral("20")} +
            arguments);
}

// Waits for the text and for `_update_job` to clear, so that no update is still pending on
// success. On a timeout it returns the text as it stands, for the caller's comparison to report.
std::string WaylandWindow::wait_for(const std::string& expected, int ms) {
    Calculator& c = session_->calculator();
    QElapsedTimer clock;
    clock.start();
    while ((c.text_to_copy() != expected || c._update_job) && clock.elapsed() < ms) QTest::qWait(10);
    return c.text_to_copy();
}

QImage WaylandWindow::capture() {
    // Runs the pending display refresh first, so that the wait after it covers the frame with the
    // current text.
    session_->shown();
    QTest::qWait(150);  // the frame drawn and shown
    const auto rect = compositor_rect();
    if (!rect) {
        ADD_FAILURE() << "the compositor does not show the window";
        return {};
    }
    return capture_area(*rect);
}

std::optional<QRect> WaylandWindow::compositor_rect(const QString& title) {
    // Output that is not JSON parses to an empty object, in which no window is found.
    const QJsonObject tree =
        QJsonDocument::fromJson(run(QStringLiteral("swaymsg"), {QStringLiteral("-t"), QStringLiteral("get_tree")}))
            .object();
    return window_rect(tree, QCoreApplication::applicationPid(), title);
}

QImage WaylandWindow::capture_area(const QRect& area) {
    // Builds grim's form of an area, such as "10,20 380x550".
    const QString geometry =
        QStringLiteral("%1,%2 %3x%4").arg(area.x()).arg(area.y()).arg(area.width()).arg(area.height());
    QImage shot;
    // The last "-" makes grim write the PNG to standard output, which run returns. If it cannot be
    // decoded, the image stays null.
    shot.loadFromData(run(QStringLiteral("grim"), {QStringLiteral("-g"), geometry, QStringLiteral("-")}), "PNG");
    // One fixed format lets tests compare pixels with images converted to the same one.
    return shot.convertToFormat(QImage::Format_RGB32);
}

}  // namespace calc::testing
