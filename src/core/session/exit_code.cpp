#include "core/session/exit_code.h"

namespace vi {

ExitCode ExitCodeOf(RunOutcome outcome) {
  switch (outcome) {
    case RunOutcome::Launched:
    case RunOutcome::Removed:
      return ExitCode::Installed;
    case RunOutcome::NotStarted:
      return ExitCode::NotStarted;
    case RunOutcome::Stopped:
      return ExitCode::Failed;
    case RunOutcome::Cancelled:
      return ExitCode::Cancelled;
    case RunOutcome::ProductInUse:
      return ExitCode::ProductInUse;
  }
  return ExitCode::Failed;
}

ExitCode ExitCodeOfStoppedRun(const Result<RunOutcome>& outcome) {
  if (outcome && (*outcome == RunOutcome::Launched || *outcome == RunOutcome::NotStarted ||
                  *outcome == RunOutcome::Removed)) {
    return ExitCodeOf(*outcome);
  }
  return ExitCode::Cancelled;
}

std::string_view ExitCodeMeaning(ExitCode code) {
  switch (code) {
    case ExitCode::Installed:
      return "installed or removed";
    case ExitCode::Failed:
      return "the installation failed or was stopped";
    case ExitCode::BadCommandLineOrSettings:
      return "bad command line or unusable settings";
    case ExitCode::Cancelled:
      return "cancelled by the user";
    case ExitCode::ProductInUse:
      return "Veltrano is in use";
    case ExitCode::AlreadyRunning:
      return "another installer is already running";
    case ExitCode::NotStarted:
      return "installed, but not started";
  }
  return "";
}

}  // namespace vi
