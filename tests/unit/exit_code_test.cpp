// What the process tells the script that started it.

#include "core/session/exit_code.h"

#include <gtest/gtest.h>

namespace vi {
namespace {

TEST(ExitCode, TellsAStartedProductFromOneTheShellRefused) {
  EXPECT_EQ(ExitCodeOf(RunOutcome::Launched), ExitCode::Installed);
  EXPECT_EQ(static_cast<int>(ExitCodeOf(RunOutcome::NotStarted)), 6);
  EXPECT_EQ(ExitCodeOf(RunOutcome::Stopped), ExitCode::Failed);
  EXPECT_EQ(ExitCodeOf(RunOutcome::Cancelled), ExitCode::Cancelled);
  EXPECT_EQ(ExitCodeOf(RunOutcome::ProductInUse), ExitCode::ProductInUse);
  EXPECT_EQ(ExitCodeOf(RunOutcome::Removed), ExitCode::Installed);
}

// A stop asked for after the files were replaced changes nothing of what the run did.
TEST(ExitCode, AStoppedRunEndsAsItReallyDid) {
  const std::pair<Result<RunOutcome>, ExitCode> cases[] = {
      {RunOutcome::Launched, ExitCode::Installed},
      {RunOutcome::NotStarted, ExitCode::NotStarted},
      {RunOutcome::Removed, ExitCode::Installed},
      {RunOutcome::Cancelled, ExitCode::Cancelled},
      {RunOutcome::Stopped, ExitCode::Cancelled},
      {RunOutcome::ProductInUse, ExitCode::Cancelled},
      {InstallerError(u"Abgebrochen."), ExitCode::Cancelled},
  };
  for (const auto& [outcome, code] : cases) EXPECT_EQ(ExitCodeOfStoppedRun(outcome), code);
}

}  // namespace
}  // namespace vi
