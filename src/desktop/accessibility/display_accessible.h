// SPDX-License-Identifier: GPL-3.0-or-later
// Qt limit: Qt 6.4's line edit is editable text to assistive technology even when read-only. No
// Qt release is known to lift it.
// The display as assistive technology sees it: read-only static text named "Display" whose
// text is the whole text, what Copy copies, even where the field shows only its end after
// "..."; the characters shown have their places on the screen, the hidden ones none. It has
// no editable-text interface, so another program cannot change what is shown; and, as static
// text, its text changes are not read out on their own: the window announces each new text
// once (see announcer.h).
#pragma once

#include <functional>

#include "desktop/accessibility/read_only_text.h"

class QLineEdit;

namespace calc {

// Where the display's text may be drawn: its contents without QLineEdit's own margin at each
// end. A right-aligned text ends at the rectangle's right edge.
QRect display_text_area(const QLineEdit& display);

class DisplayAccessible final : public ReadOnlyTextAccessible {
public:
    DisplayAccessible(QLineEdit* display, std::function<QString()> whole_text);

    QAccessible::State state() const override;
    QString text(QAccessible::Text t) const override;
    using ReadOnlyTextAccessible::text;
    QRect characterRect(int offset) const override;

protected:
    QString whole() const override;

private:
    std::function<QString()> whole_text_;
};

}  // namespace calc
