// SPDX-License-Identifier: GPL-3.0-or-later
// The help text, in a modal message box.
#pragma once

class QWidget;

namespace calc {

void show_help_message(QWidget& parent);

}  // namespace calc
