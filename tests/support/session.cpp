#include "session.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "evaluation/evaluation.h"
#include "keysyms.h"

namespace calc::testing {

bool has_initial_state(const Calculator& c, std::string& why) {
    why.clear();
    if (!c.current_input.empty()) why += " current_input";
    if (!c.expression_string.empty()) why += " expression_string";
    if (c.operand1) why += " operand1";
    if (c.pending_operator) why += " pending_operator";
    if (c.waiting_for_operand2) why += " waiting_for_operand2";
    if (c.result_displayed) why += " result_displayed";
    return why.empty();
}

Session::Session(QSize size, RequestHandler handler) : size_(size), handler_(std::move(handler)) { make(); }

Session::~Session() { calculator_.reset(); }

void Session::make() {
    calculator_.reset();
    root_.reset();
    RequestHandler handler = handler_;
    if (!handler) handler = [this](const Payload& p) { operation_callback(p, *calculator_); };
    auto [calculator, root] = create_calculator(std::move(handler));
    calculator_ = std::move(calculator);
    root_ = std::move(root);
    root_->resize(size_);
    root_->show();
    QCoreApplication::processEvents();
}

void Session::restart() { make(); }

QPushButton* Session::key(std::string_view label) {
    const QString text = QString::fromUtf8(label.data(), static_cast<qsizetype>(label.size()));
    if (calculator_->help_button->text() == text) return calculator_->help_button;
    for (QPushButton* k : calculator_->keys())
        if (k->text() == text) return k;
    return nullptr;
}

bool Session::press(std::string_view line) {
    if (line.starts_with("click:")) {
        calculator_->click(line.substr(6));
        return true;
    }
    if (line.size() > 2 && line.front() == '<' && line.back() == '>') {
        const auto k = qt_key_for_keysym(line.substr(1, line.size() - 2));
        if (!k) return false;
        QTest::keyClick(root_.get(), k->key, k->modifiers);
        return true;
    }
    QPushButton* button = key(line);
    if (button == nullptr) return false;
    if (button == calculator_->help_button) {
        // The help box is modal: dismiss it as soon as it is shown.
        QTimer::singleShot(0, [] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) box->done(0);
        });
    }
    QTest::mouseClick(button, Qt::LeftButton);
    return true;
}

std::string Session::shown() {
    calculator_->flush_display_update();
    return calculator_->display->text().toStdString();
}

std::string Session::type(std::string_view keys) {
    std::string out;
    std::size_t start = 0;
    while (start <= keys.size()) {
        std::size_t end = keys.find(' ', start);
        if (end == std::string_view::npos) end = keys.size();
        const std::string_view token = keys.substr(start, end - start);
        start = end + 1;
        // A run of digits and points that is no key label ("171") is typed key by key.
        const bool run = key(token) == nullptr && token.find_first_not_of("0123456789.") == std::string_view::npos;
        for (std::size_t i = 0; i < (run ? token.size() : 1); ++i) {
            const std::string_view line = run ? token.substr(i, 1) : token;
            if (!press(line)) return "<no key '" + std::string(line) + "'>";
            if (!out.empty()) out += " | ";
            out += shown();
        }
    }
    return out;
}

}  // namespace calc::testing
