// SPDX-License-Identifier: GPL-3.0-or-later
// Qt limit: Qt 6.4's label has no text interface for assistive technology: a screen reader's
// review reads its text only as one whole, never a line, word or character at a time. No Qt
// release is known to lift it for plain-text labels.
// A plain-text label of several lines, unwrapped and aligned to the top left, as static text
// with a read-only text interface: its lines, words and characters, each with its place on
// the screen.
#pragma once

#include "desktop/accessibility/read_only_text.h"

class QLabel;

namespace calc {

class LabelTextAccessible final : public ReadOnlyTextAccessible {
public:
    explicit LabelTextAccessible(QLabel* label);

    // Named by its text, as Qt's own label is, which a screen reader reads out with the box.
    QString text(QAccessible::Text t) const override;
    using ReadOnlyTextAccessible::text;
    QRect characterRect(int offset) const override;

protected:
    QString whole() const override;
};

}  // namespace calc
