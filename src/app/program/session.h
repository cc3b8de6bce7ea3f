#pragma once
// One start of the installer: what its command line asked for, the log of its run, and the exit
// code it ends with.

#include <windows.h>

#include <string>
#include <string_view>

#include "core/fs/file_system.h"
#include "core/install/settings.h"
#include "core/session/command_line.h"
#include "core/session/exit_code.h"
#include "core/session/recorded_run_view.h"
#include "core/session/run_log.h"

namespace vi {

class Session {
 public:
  // Starts the log (in memory) with the program's version and command line. One session at a
  // time; it is the process's current one while it lives.
  Session(CommandLine options, std::u16string_view commandLine, FileSystem& files);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // The session of this process; null outside one (the window tests' own dialogs).
  static Session* Current();

  const CommandLine& Options() const { return options_; }
  bool Unattended() const { return options_.Unattended(); }
  RecordingMode Recording() const { return {options_.Unattended(), options_.noRun}; }
  RunLog& Log() { return log_; }

  // Writes the log to its file from now on: the /LOG path or the user's temporary folder.
  void OpenLog();
  // The settings for a run, with where they came from in the log and the password kept out of
  // it; unusable settings set the exit code for them and fail.
  Result<InstallerSettings> LoadSettings(FileSystem& files);
  void SetExitCode(ExitCode code) { exitCode_ = code; }
  // The outcome in the log, and the code for the process.
  int Finish();

 private:
  const CommandLine options_;
  RunLog log_;
  ExitCode exitCode_ = ExitCode::Cancelled;  // closed before any run ended
};

}  // namespace vi
