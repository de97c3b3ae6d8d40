// SPDX-License-Identifier: GPL-3.0-or-later
// UTF-8 text, as the engine holds it, to Qt's strings.
#pragma once

#include <QString>
#include <string_view>

namespace calc {

inline QString to_qstring(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace calc
