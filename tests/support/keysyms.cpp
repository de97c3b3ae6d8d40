// SPDX-License-Identifier: GPL-3.0-or-later
#include "keysyms.h"

#include <array>
#include <charconv>
#include <utility>

namespace calc::testing {

namespace {

// Turns an X11 keysym name into a Qt key with modifiers, trying the cheapest rules first. Modifier
// prefixes are peeled off by recursion, digits, letters and function keys are computed from their
// characters, and the remaining names are looked up in a constant table. A name that no rule
// accepts gives an empty optional, which passes unchanged through the recursion to the caller.
struct Named {
    std::string_view name;
    Qt::Key key;
    // Tells apart names that share a Qt key: "plus" and "KP_Add" both give Key_Plus, and only the
    // second carries KeypadModifier.
    bool keypad;
};

// The size must follow the rows: one row too many does not compile, while one too few leaves an
// entry with an empty name, which an empty keysym would match.
constexpr std::array<Named, 51> kNamed = {{
    {"plus", Qt::Key_Plus, false},
    {"KP_Add", Qt::Key_Plus, true},
    {"minus", Qt::Key_Minus, false},
    {"KP_Subtract", Qt::Key_Minus, true},
    {"asterisk", Qt::Key_Asterisk, false},
    {"KP_Multiply", Qt::Key_Asterisk, true},
    {"slash", Qt::Key_Slash, false},
    {"KP_Divide", Qt::Key_Slash, true},
    {"period", Qt::Key_Period, false},
    {"KP_Decimal", Qt::Key_Period, true},
    {"comma", Qt::Key_Comma, false},
    {"KP_Separator", Qt::Key_Comma, true},
    {"Return", Qt::Key_Return, false},
    {"KP_Enter", Qt::Key_Enter, true},
    {"BackSpace", Qt::Key_Backspace, false},
    {"Escape", Qt::Key_Escape, false},
    {"equal", Qt::Key_Equal, false},
    {"KP_Equal", Qt::Key_Equal, true},
    {"space", Qt::Key_Space, false},
    {"KP_Space", Qt::Key_Space, true},
    {"Tab", Qt::Key_Tab, false},
    {"ISO_Left_Tab", Qt::Key_Backtab, false},
    {"KP_Tab", Qt::Key_Tab, true},
    {"Delete", Qt::Key_Delete, false},
    {"KP_Delete", Qt::Key_Delete, true},
    {"Insert", Qt::Key_Insert, false},
    {"KP_Insert", Qt::Key_Insert, true},
    {"Home", Qt::Key_Home, false},
    {"KP_Home", Qt::Key_Home, true},
    {"End", Qt::Key_End, false},
    {"KP_End", Qt::Key_End, true},
    {"Left", Qt::Key_Left, false},
    {"KP_Left", Qt::Key_Left, true},
    {"Right", Qt::Key_Right, false},
    {"KP_Right", Qt::Key_Right, true},
    {"Up", Qt::Key_Up, false},
    {"KP_Up", Qt::Key_Up, true},
    {"Down", Qt::Key_Down, false},
    {"KP_Down", Qt::Key_Down, true},
    {"Prior", Qt::Key_PageUp, false},
    {"Next", Qt::Key_PageDown, false},
    {"percent", Qt::Key_Percent, false},
    {"asciicircum", Qt::Key_AsciiCircum, false},
    {"exclam", Qt::Key_Exclam, false},
    {"parenleft", Qt::Key_ParenLeft, false},
    {"parenright", Qt::Key_ParenRight, false},
    {"Num_Lock", Qt::Key_NumLock, false},
    {"Shift_L", Qt::Key_Shift, false},
    {"Control_L", Qt::Key_Control, false},
    {"Alt_L", Qt::Key_Alt, false},
    {"Menu", Qt::Key_Menu, false},
}};

}  // namespace

std::optional<QtKey> qt_key_for_keysym(std::string_view name) {
    // Modifier prefixes, as in "<Control-c>" and "<Shift-Insert>".
    for (const auto& [prefix, modifier] : {std::pair{std::string_view("Control-"), Qt::ControlModifier},
                                           std::pair{std::string_view("Shift-"), Qt::ShiftModifier}}) {
        // A bare "Control-" is not taken as a prefix; it falls through to the table and finds
        // nothing.
        if (name.starts_with(prefix) && name.size() > prefix.size()) {
            // Recursion lets prefixes combine in either order: "Control-Shift-Insert" becomes
            // "Shift-Insert", then "Insert", and each level adds its modifier on the way back.
            auto k = qt_key_for_keysym(name.substr(prefix.size()));
            if (k) k->modifiers |= modifier;
            return k;
        }
    }
    const auto plain = Qt::KeyboardModifiers();
    const std::string_view kp = "KP_";
    const bool keypad = name.starts_with(kp);
    const std::string_view base = keypad ? name.substr(kp.size()) : name;
    // "KP_7" has the base "7", so it gives Key_0 + 7 with KeypadModifier; "7" gives the same key
    // without it.
    if (base.size() == 1 && base[0] >= '0' && base[0] <= '9')
        return QtKey{static_cast<Qt::Key>(Qt::Key_0 + (base[0] - '0')), keypad ? Qt::KeypadModifier : plain};
    if (!keypad && name.size() == 1 && ((name[0] >= 'a' && name[0] <= 'z') || (name[0] >= 'A' && name[0] <= 'Z'))) {
        // Case is dropped and adds no Shift: "c" and "C" both give Key_A + 2, that is Key_C.
        const char upper = static_cast<char>(name[0] >= 'a' ? name[0] - 'a' + 'A' : name[0]);
        return QtKey{static_cast<Qt::Key>(Qt::Key_A + (upper - 'A')), plain};
    }
    if (!keypad && name.size() >= 2 && name.size() <= 3 && name[0] == 'F') {
        int n = 0;
        const auto [end, ec] = std::from_chars(name.data() + 1, name.data() + name.size(), n);
        // The whole rest must be a number from 1 to 12, so "F12" gives Key_F1 + 11, while "F1x",
        // "F0" and "F13" go on to the table.
        if (ec == std::errc{} && end == name.data() + name.size() && n >= 1 && n <= 12)
            return QtKey{static_cast<Qt::Key>(Qt::Key_F1 + n - 1), plain};
    }
    // Compares the full name, "KP_" included, and case matters.
    for (const Named& k : kNamed)
        if (k.name == name) return QtKey{k.key, k.keypad ? Qt::KeypadModifier : plain};
    return std::nullopt;
}

}  // namespace calc::testing
