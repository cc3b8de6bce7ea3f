#pragma once
// What the command line asks before there is a window: the list of switches, or the message
// naming a switch that is not understood.

#include "core/session/command_line.h"

namespace vi {

// A /LOG= that names an existing folder is a bad command line: the folder stays as it is.
void RejectLogFolder(CommandLine& options);

// Shows the help, or names the rejected switch (no box at all with /VERYSILENT); returns the
// exit code.
int AnswerUsage(const CommandLine& options);

}  // namespace vi
