// SPDX-License-Identifier: GPL-3.0-or-later
// The engine and the dispatcher on their own: types "1 2 × 3 =" and prints the display.
#include <cstdio>

#include "engine_session.h"

int main() {
    calc::testing::EngineSession session;
    const std::string shown = session.type("1 2 × 3 =");
    std::printf("%s\n", shown.c_str());
    return shown == "1 | 12 | 12× | 12×3 | 36" ? 0 : 1;
}
