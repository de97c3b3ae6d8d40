// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers for comparing Numbers exactly in tests.
#pragma once

#include <cmath>
#include <string>

#include "numbers/number.h"
#include "numbers/text.h"

namespace calc::testing {

// "int:36", "double:0.5", "complex:(1-2j)": the variant and its exact value.
inline std::string describe(const Number& n) {
    if (const auto* i = std::get_if<Integer>(&n)) return "int:" + i->get_str();
    if (const auto* d = std::get_if<double>(&n)) return "double:" + shortest_text(*d);
    return "complex:" + complex_text(std::get<Complex>(n));
}

inline Integer pow_int(long base, unsigned long exp) {
    Integer r;
    mpz_ui_pow_ui(r.get_mpz_t(), static_cast<unsigned long>(std::labs(base)), exp);
    if (base < 0 && exp % 2 == 1) r = -r;
    return r;
}

}  // namespace calc::testing
