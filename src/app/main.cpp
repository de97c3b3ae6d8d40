// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up: make the calculator window, connect it to the evaluation side, run the event loop.
#include <unistd.h>

#include <cstdio>
#include <optional>
#include <string>

#include "app/scale_factor.h"
#include "app/standard_streams.h"
#include "app/startup.h"
#include "desktop/accessibility/accessibility_switch.h"
#include "desktop/accessibility/atspi_guard.h"
#include "desktop/application/application.h"
#include "desktop/streams/output_stream.h"
#include "desktop/streams/qt_messages.h"
#include "desktop/x_resources/x_resources.h"
#include "evaluation/evaluation.h"
#include "gui/window.h"

int main(int argc, char** argv) {
    calc::guard_standard_streams();  // before anything opens a file or socket
    // Standard error, Qt's messages too, written without ever waiting for a full stream.
    calc::OutputStream errors(STDERR_FILENO);
    const calc::QtMessagesTo qt_messages(errors);
    // Qt's X11 platform reads Xft.dpi from the server: it is checked with the scale variables.
    const std::optional<std::string> xft_dpi =
        calc::starts_on_x11(argc, argv) ? calc::read_xft_dpi(argc, argv) : std::nullopt;
    for (const std::string& line : calc::drop_unusable_scale_settings(xft_dpi)) errors.write(line);
    calc::StartupMessages startup(argc, argv);  // one clear line instead of an abort when no display opens
    calc::Application app(argc, argv);
    startup.release();
    errors.resume();
    QGuiApplication::setDesktopFileName(QStringLiteral("net.pairwisecalc.Calculator"));
    QCoreApplication::setApplicationVersion(QStringLiteral(CALC_VERSION));
    calc::AtSpiGuard atspi_guard;                    // bounds what other programs can ask of the accessibility bridge
    calc::AccessibilitySwitch accessibility_switch;  // accessibility turned on after start

    calc::Calculator* calculator = nullptr;
    calc::CalculatorParts parts = calc::create_calculator(
        [&calculator](const calc::Payload& payload) { calc::operation_callback(payload, *calculator); });
    calculator = parts.calculator.get();
    parts.root->show();
    return QApplication::exec();
}
