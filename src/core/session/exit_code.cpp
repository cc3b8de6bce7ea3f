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

std::u16string_view ExitCodeMeaning(ExitCode code) {
  switch (code) {
    case ExitCode::Installed:
      return u"installed or removed";
    case ExitCode::Failed:
      return u"the installation failed or was stopped";
    case ExitCode::BadCommandLineOrSettings:
      return u"bad command line or unusable settings";
    case ExitCode::Cancelled:
      return u"cancelled by the user";
    case ExitCode::ProductInUse:
      return u"Veltrano is in use";
    case ExitCode::AlreadyRunning:
      return u"another installer is already running";
    case ExitCode::NotStarted:
      return u"installed, but not started";
  }
  return u"";
}

}  // namespace vi
