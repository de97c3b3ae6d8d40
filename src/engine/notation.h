// SPDX-License-Identifier: GPL-3.0-or-later
// Rewriting display notation ("12×3", "3ⁿ√8", "√9") into calculation notation
// ("12*3", "sqrt(3, 8)", "sqrt(9)").
#pragma once

#include <string>
#include <string_view>

namespace calc {

std::string convert_display_to_calc(std::string_view display);

}  // namespace calc
