// SPDX-License-Identifier: GPL-3.0-or-later
// The keyboard and pointer bindings of the main window.
#pragma once

#include <QObject>
#include <QPointer>
#include <optional>
#include <string_view>

class QKeyEvent;
class QWidget;

namespace calc {

class CalculatorWindow;

// The key value of a key press, or nothing for a key without a binding. Keypad and main
// keyboard keys of the same symbol share a value, so the keypad modifier does not matter.
std::optional<std::string_view> key_value(const QKeyEvent& e);

enum class ClipboardAction { none, copy, paste };

// Ctrl+C and Ctrl+Insert copy; Ctrl+V and Shift+Insert paste.
ClipboardAction clipboard_action(const QKeyEvent& e);

// Watches the window and its controls: bound keys click, the clipboard keys copy and paste,
// a pointer press or the display's focus sends the focus back to the window, the display's
// text is never selected and its menu has "Copy" and "Paste", and resizes rerun the
// capacity and place "?". A pointer press on "?" leaves the key that had the focus to have it
// again once the help box closes.
class Bindings final : public QObject {
public:
    explicit Bindings(CalculatorWindow& window);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CalculatorWindow& window_;
    // The key that the press under way took the focus from: Qt gives it to the window before
    // the press itself comes.
    QPointer<QWidget> focus_before_press_;
};

}  // namespace calc
