// SPDX-License-Identifier: GPL-3.0-or-later
#include "session.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "evaluation/evaluation.h"
#include "gui/text.h"
#include "keysyms.h"

namespace calc::testing {

Session::Session(QSize size, RequestHandler handler) : size_(size), handler_(std::move(handler)) { make(); }

Session::~Session() = default;

void Session::make() {
    parts_.root.reset();  // the window first: it refers to the calculator
    parts_.calculator.reset();
    RequestHandler handler = handler_;
    if (!handler) handler = [this](const Payload& p) { operation_callback(p, *parts_.calculator); };
    parts_ = create_calculator(std::move(handler));
    parts_.root->resize(size_);
    parts_.root->show();
    QCoreApplication::processEvents();
}

void Session::restart() { make(); }

QPushButton* Session::key(std::string_view label) {
    const QString text = to_qstring(label);
    if (parts_.root->help_button()->text() == text) return parts_.root->help_button();
    for (QPushButton* k : parts_.root->keys())
        if (k->text() == text) return k;
    return nullptr;
}

bool Session::press(std::string_view line) {
    if (line.starts_with("click:")) {
        parts_.calculator->click(line.substr(6));
        return true;
    }
    if (line.size() > 2 && line.front() == '<' && line.back() == '>') {
        const auto k = qt_key_for_keysym(line.substr(1, line.size() - 2));
        if (!k) return false;
        // As from a keyboard: to the widget with the keyboard focus, if it is in this window.
        QWidget* target = QApplication::focusWidget();
        if (target == nullptr || target->window() != parts_.root.get()) target = parts_.root.get();
        QTest::keyClick(target, k->key, k->modifiers);
        return true;
    }
    QPushButton* button = key(line);
    if (button == nullptr) return false;
    if (button == parts_.root->help_button()) {
        // The help box is modal: dismiss it as soon as it is shown.
        QTimer::singleShot(0, [] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) box->done(0);
        });
    }
    QTest::mouseClick(button, Qt::LeftButton);
    return true;
}

std::string Session::shown() {
    parts_.calculator->flush_display_update();
    return parts_.root->display()->text().toStdString();
}

std::string Session::type(std::string_view keys) {
    std::string out;
    for (const std::string& line : split_keys(keys)) {
        if (!press(line)) return "<no key '" + line + "'>";
        if (!out.empty()) out += " | ";
        out += shown();
    }
    return out;
}

}  // namespace calc::testing
