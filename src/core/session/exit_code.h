#pragma once
// What the installer's process tells the script that started it.

#include <string_view>

#include "core/install/installation_run.h"

namespace vi {

enum class ExitCode : int {
  Installed = 0,                 // the product was started, unless /NORUN said not to
  Failed = 1,                    // the run failed or was stopped
  BadCommandLineOrSettings = 2,  // nothing was touched
  Cancelled = 3,                 // the user closed the window during a run, or before one
  ProductInUse = 4,              // nothing was changed
  AlreadyRunning = 5,            // another installer of this user runs; nothing was touched
  NotStarted = 6,                // installed, but the product could not be started
};

ExitCode ExitCodeOf(RunOutcome outcome);
// The code of a run the user asked to stop, once it has ended: what it did when it had
// installed before it saw the request, cancelled otherwise.
ExitCode ExitCodeOfStoppedRun(const Result<RunOutcome>& outcome);

// A few words on the code, for the log.
std::string_view ExitCodeMeaning(ExitCode code);  // UTF-8

}  // namespace vi
