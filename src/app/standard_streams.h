// SPDX-License-Identifier: GPL-3.0-or-later
// Standard input, output and error as the program finds them: possibly closed, a broken
// pipe, or a pipe that nobody reads. None of these may stop or kill the program.
#pragma once

namespace calc {

// Opens /dev/null on each of descriptors 0, 1 and 2 that is closed, so that no file or
// socket the program opens later takes its place, and ignores SIGPIPE, so that a write to
// a pipe without a reader fails instead of ending the program. Call it first thing.
void guard_standard_streams();

}  // namespace calc
