// Start-up: make the calculator window, connect it to the evaluation side, run the event loop.
#include <QApplication>
#include <QWidget>

#include "evaluation/evaluation.h"
#include "gui/calculator.h"
#include "gui/startup.h"

int main(int argc, char** argv) {
    calc::StartupMessages startup;  // one clear line instead of an abort when no display opens
    QApplication app(argc, argv);
    startup.release();
    QGuiApplication::setDesktopFileName(QStringLiteral("net.pairwisecalc.Calculator"));

    calc::Calculator* calculator = nullptr;
    auto [owned_calculator, root] = calc::create_calculator(
        [&calculator](const calc::Payload& payload) { calc::operation_callback(payload, *calculator); });
    calculator = owned_calculator.get();
    root->show();
    return QApplication::exec();
}
