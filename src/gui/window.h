// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: display, keypad, "?" and help, the bindings and the refresh timer. It is
// the engine's DisplayPort.
#pragma once

#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/calculator.h"
#include "engine/display_port.h"
#include "gui/keypad.h"
#include "gui/screen_fit.h"

class QIcon;
class QLineEdit;
class QPushButton;
class QStyle;
class QTimer;

namespace calc {

class Announcer;
class ClipboardCopy;
class EndWithWindow;
class OutputStream;
class PasteQueue;
class PlatformClipboard;

class CalculatorWindow final : public QWidget, public DisplayPort {
public:
    // The window and its controls; keys do nothing until a calculator is attached.
    CalculatorWindow();
    ~CalculatorWindow() override;
    CalculatorWindow(const CalculatorWindow&) = delete;
    CalculatorWindow& operator=(const CalculatorWindow&) = delete;

    // Connects the keypad, the keyboard and the display's resizes to `calculator`.
    void attach(Calculator& calculator);

    QLineEdit* display() const { return display_; }
    // The display's whole text, of which the field may show only the end after "...".
    const QString& display_whole_text() const { return display_whole_; }
    QPushButton* help_button() const { return help_button_; }
    Announcer& announcer() const { return *announcer_; }
    // The keypad keys in the order they are made.
    const std::vector<QPushButton*>& keys() const { return keys_; }
    // The one refresh timer, made at the first request; null before it.
    const QTimer* refresh_timer() const { return refresh_timer_.get(); }

    // Measures the display's "0" and hands it with the field's width to the engine.
    void characters_based_on_display();
    // The "?" button keeps its place and size as fractions of the window.
    void place_help_button();
    // The widget to have the focus again after a help box opened by a pointer press on "?",
    // which moved the focus from it to the window.
    void keep_focus_over_help(QWidget* widget) { focus_over_help_ = widget; }
    // The whole display text, before shortening, to the clipboard.
    void copy_display();
    // Types the clipboard's text when it is a whole calculation of key characters. On X11 the
    // text is read off the window's thread, within 2 s; keys typed meanwhile come after it,
    // and nothing acts while the help box is open (see paste_queue.h).
    void paste();
    bool paste_pending() const;
    // A key value typed or pressed: to the calculator, or queued while a paste is pending.
    void type_key(std::string_view value);
    // The display's menu: "Copy" and "Paste", at `at` or, from the keyboard, on the display.
    void show_display_menu(QPoint at);
    void show_display_menu();
    // Moves the keyboard focus from the focused key to its neighbour on the keypad's grid.
    void move_key_focus(Direction direction);

    void start_refresh_timer(int delay_ms) override;
    void cancel_refresh_timer() override;
    void write_display(std::string_view text, std::string_view whole) override;
    void write_diagnostic(std::string_view line) override;
    // Right-aligned, the text must begin right of the "?" button, which lies over the field.
    bool text_fits(std::string_view text) const override;

protected:
    bool event(QEvent* e) override;

private:
    void _configure_grid();
    void _create_display();
    void _create_button();
    void _bind_keys();
    void _show_help_message();
    void _show_display_menu(QPoint at, bool from_keyboard);
    void _perform_display_update();
    // A key to the calculator; a key that asks for no refresh is answered with the text as it is.
    void _click(std::string_view key);
    // Says the display's text again: a key or a paste left it as it was.
    void _answer_unchanged();

    Calculator* calculator_ = nullptr;
    QLineEdit* display_ = nullptr;
    QString display_whole_;
    QPushButton* help_button_ = nullptr;
    std::vector<QPushButton*> keys_;
    std::unique_ptr<QTimer> refresh_timer_;
    std::unique_ptr<QStyle> panel_style_;  // the keys and the display refer to it weakly
    Announcer* announcer_ = nullptr;       // owned by the window
    std::unique_ptr<EndWithWindow> end_with_window_;
    std::unique_ptr<OutputStream> output_;  // standard output, for the diagnostic lines
    std::unique_ptr<ClipboardCopy> copier_;
    bool icon_requested_ = false;
    ScreenFit screen_fit_;
    bool help_open_ = false;
    QPointer<QWidget> focus_over_help_;
    bool answer_due_ = false;                       // a key's refresh is to be announced even if the text is the same
    bool has_reader_ = false;                       // the clipboard is read off the window's thread
    std::unique_ptr<PlatformClipboard> clipboard_;  // the platform's clipboard reader
    std::unique_ptr<PasteQueue> paste_;             // last: its reading thread ends before anything it refers to goes
};

// The window and the calculator in it. The window goes first when the parts are destroyed.
struct CalculatorParts {
    std::unique_ptr<Calculator> calculator;
    std::unique_ptr<CalculatorWindow> root;
};

// The application's icon at every size it is drawn for, from the built-in PNGs.
QIcon application_icon();

// Makes the main window and the calculator that sends its requests to `handler`.
CalculatorParts create_calculator(RequestHandler handler);

}  // namespace calc
