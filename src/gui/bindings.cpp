// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/bindings.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <array>

#include "engine/calculator.h"
#include "engine/vocabulary.h"
#include "gui/window.h"

namespace calc {

namespace {

// The key code of the keypad's decimal key (KPDL) on X11 and Wayland alike.
constexpr quint32 kKeypadDecimalKeyCode = 91;

}  // namespace

// Turns key presses, pointer presses, focus changes and resizes of the watched objects into calls
// on the window. In eventFilter, returning true ends the event there, and false lets the object
// handle it as usual. Presses on the window itself are read as clipboard actions or key values,
// while a focused control keeps its own keys apart from the menu keys and arrows. The one state
// kept between events is focus_before_press_, set when the pointer takes the focus from a control
// and used up by the press that follows.
std::optional<std::string_view> key_value(const QKeyEvent& e) {
    static constexpr std::array<std::string_view, 10> digits = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    const int k = e.key();
    // The keypad's decimal key types the point whatever the layout has it type: KP_Decimal,
    // KP_Separator (German and most European layouts), or a plain comma (kpdl options). The
    // main keyboard's comma stays unbound.
    if (k == Qt::Key_Comma &&
        (e.modifiers().testFlag(Qt::KeypadModifier) || e.nativeScanCode() == kKeypadDecimalKeyCode))
        return keys::kPoint;
    // Qt numbers the digit keys consecutively, so Key_7 - Key_0 is 7 and picks "7".
    if (k >= Qt::Key_0 && k <= Qt::Key_9) return digits[static_cast<std::size_t>(k - Qt::Key_0)];
    switch (k) {
        case Qt::Key_Plus: return keys::kPlus;
        case Qt::Key_Minus: return keys::kMinus;
        case Qt::Key_Asterisk: return keys::alias_of("*");
        case Qt::Key_Slash: return keys::alias_of("/");
        case Qt::Key_Period: return keys::kPoint;
        case Qt::Key_Return:
        case Qt::Key_Enter: return keys::kEquals;
        case Qt::Key_Backspace: return keys::kBackspace;
        case Qt::Key_Escape: return keys::kClear;
        default: return std::nullopt;
    }
}

ClipboardAction clipboard_action(const QKeyEvent& e) {
    // The keypad modifier is masked out and the rest must match exactly: Ctrl with the keypad's
    // Insert copies, but Ctrl+Shift+C is no clipboard action.
    const Qt::KeyboardModifiers held =
        e.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    const int k = e.key();
    if (held == Qt::ControlModifier && (k == Qt::Key_C || k == Qt::Key_Insert)) return ClipboardAction::copy;
    if ((held == Qt::ControlModifier && k == Qt::Key_V) || (held == Qt::ShiftModifier && k == Qt::Key_Insert))
        return ClipboardAction::paste;
    return ClipboardAction::none;
}

// The window is the QObject parent and deletes this object. Nothing is watched until it is
// installed as an event filter.
Bindings::Bindings(CalculatorWindow& window) : QObject(&window), window_(window) {}

namespace {

// The menu key, or Shift+F10: the display's menu.
bool opens_menu(const QKeyEvent& e) {
    const Qt::KeyboardModifiers held = e.modifiers() & ~Qt::KeypadModifier;
    return (e.key() == Qt::Key_Menu && held == Qt::NoModifier) || (e.key() == Qt::Key_F10 && held == Qt::ShiftModifier);
}

std::optional<Direction> arrow(const QKeyEvent& e) {
    // Arrows on the keypad carry the keypad modifier and still count; with Shift, Ctrl or Alt
    // held, an arrow gives no direction.
    if ((e.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return std::nullopt;
    switch (e.key()) {
        case Qt::Key_Up: return Direction::up;
        case Qt::Key_Down: return Direction::down;
        case Qt::Key_Left: return Direction::left;
        case Qt::Key_Right: return Direction::right;
        default: return std::nullopt;
    }
}

}  // namespace

bool Bindings::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress: {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (opens_menu(*key)) {
                window_.show_display_menu();
                return true;
            }
            if (watched != &window_) {
                // A focused key's own keys (Space, Tab) come first; the arrows move on the grid.
                if (const auto direction = arrow(*key)) {
                    window_.move_key_focus(*direction);
                    return true;
                }
                // Qt passes a key press that the control ignores on to its parent, so it can
                // return here with the window as watched.
                break;
            }
            // Must stay ahead of the final return true, which would swallow Tab.
            if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) break;  // moves the key focus
            switch (clipboard_action(*key)) {
                case ClipboardAction::copy: window_.copy_display(); return true;
                case ClipboardAction::paste: window_.paste(); return true;
                case ClipboardAction::none: break;
            }
            if (const auto value = key_value(*key)) window_.type_key(*value);
            return true;  // other unbound keys have no effect at all
        }
        case QEvent::MouseButtonPress: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            // The remembered control is handed over, then cleared so that a later press cannot
            // reuse it. The setFocus below gives no mouse reason, so the FocusOut it causes is not
            // remembered.
            if (watched == window_.help_button()) window_.keep_focus_over_help(focus_before_press_);
            focus_before_press_.clear();
            if (mouse->button() == Qt::LeftButton) window_.setFocus();
            if (watched != window_.display()) break;
            // The display's text is never selected: copying goes through the clipboard.
            if (mouse->button() == Qt::RightButton) window_.show_display_menu(mouse->globalPosition().toPoint());
            return true;
        }
        // Double clicks and drags would select text in the display, so they end here too. Other
        // objects still get them.
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::MouseButtonRelease:
            if (watched == window_.display()) return true;
            break;
        case QEvent::FocusOut:
            // Only focus lost to the pointer is remembered, not a move by Tab or by setFocus.
            if (static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason && watched != &window_)
                focus_before_press_ = qobject_cast<QWidget*>(watched);
            break;
        case QEvent::FocusIn:
            // Passing the focus on makes typed keys arrive with the window as watched.
            if (watched == window_.display()) window_.setFocus();
            break;
        case QEvent::Resize:
            // Qt sends the resize event once the geometry has changed, so both calls can already
            // measure the new size.
            if (watched == window_.display()) window_.characters_based_on_display();
            if (watched == &window_) window_.place_help_button();
            break;
        default: break;
    }
    return false;
}

}  // namespace calc
