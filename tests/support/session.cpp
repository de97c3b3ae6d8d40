// SPDX-License-Identifier: GPL-3.0-or-later
#include "session.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "evaluation/evaluation.h"
#include "gui/help.h"
#include "gui/text.h"
#include "keysyms.h"

namespace calc::testing {

namespace {

// The help box is modal: however it opens ("?", Space on a focused "?"), it is dismissed as soon
// as it is shown, so that a key line never waits for a person to close it.
class HelpDismisser final : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            if (auto* box = dynamic_cast<HelpBox*>(watched)) QTimer::singleShot(0, box, [box] { box->done(0); });
        }
        return false;
    }
};

}  // namespace

void make_active(QWidget& window) {
#if QT_VERSION < QT_VERSION_CHECK(6, 5, 0)
    QApplication::setActiveWindow(&window);
#else
    // Qt 6.5 leaves activation to the platform, which the offscreen one does at once but
    // reports through its event queue.
    window.activateWindow();
    if (!QTest::qWaitForWindowActive(&window, 1000)) qWarning("the test window did not become active within 1 s");
#endif
    QCoreApplication::processEvents();
}

Session::Session(QSize size, RequestHandler handler)
    : size_(size), handler_(std::move(handler)), dismisser_(std::make_unique<HelpDismisser>()) {
    QCoreApplication::instance()->installEventFilter(dismisser_.get());
    make();
}

Session::~Session() = default;

void Session::make() {
    parts_.root.reset();  // the window first: it refers to the calculator
    parts_.calculator.reset();
    RequestHandler handler = handler_;
    if (!handler) handler = [this](const Payload& p) { operation_callback(p, *parts_.calculator); };
    parts_ = create_calculator(std::move(handler));
    parts_.root->resize(size_);
    parts_.root->show();
    // The active window, as the one a person types into: Tab and the arrows move the focus.
    make_active(*parts_.root);
}

void Session::restart() { make(); }

void Session::keep_help_open() { QCoreApplication::instance()->removeEventFilter(dismisser_.get()); }

bool Session::inspect_help_box(const std::function<void()>& open, const std::function<void(HelpBox&)>& inspect) {
    keep_help_open();
    bool inspected = false;
    QTimer poll;  // looks for the box from inside its own event loop
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = dynamic_cast<HelpBox*>(QApplication::activeModalWidget());
        if (box == nullptr) return;
        poll.stop();
        if (QTest::qWaitForWindowExposed(box, 3000)) inspect(*box);
        inspected = true;
        box->done(0);
    });
    poll.start(20);
    open();
    for (int i = 0; i < 500 && !inspected; ++i) QTest::qWait(10);
    if (QWidget* left = QApplication::activeModalWidget()) left->close();
    return inspected;
}

QPushButton* Session::key(std::string_view label) {
    const QString text = to_qstring(label);
    if (parts_.root->help_button()->text() == text) return parts_.root->help_button();
    for (QPushButton* k : parts_.root->keys())
        if (k->text() == text) return k;
    return nullptr;
}

bool Session::press(std::string_view line) {
    // Between two keys of a person the event loop runs: what the last key posted (a window
    // activated again, a focus moved) has happened before the next.
    QCoreApplication::processEvents();
    if (line.starts_with("click:")) {
        parts_.calculator->click(line.substr(6));
        return true;
    }
    if (line.starts_with("clipboard:")) {  // another program's copy, for a paste to read
        QGuiApplication::clipboard()->setText(to_qstring(line.substr(10)));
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
    QTest::mouseClick(button, Qt::LeftButton);
    return true;
}

std::string Session::shown() {
    parts_.calculator->flush_display_update();
    return parts_.root->display()->text().toStdString();
}

std::string Session::focused_key() {
    QCoreApplication::processEvents();  // a focus given back with the window's activation
    QWidget* focus = QApplication::focusWidget();
    auto* button = qobject_cast<QPushButton*>(focus);
    if (button == nullptr || button->window() != parts_.root.get()) return {};
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(button);
    return accessible == nullptr ? std::string() : accessible->text(QAccessible::Name).toStdString();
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
