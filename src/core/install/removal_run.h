#pragma once
// What the uninstaller (/UNINSTALL) does to the folder it stands in: once the product is closed
// and none of its files is held, it takes out exactly what the installation put there, as one
// transaction: every file is moved aside under a temporary name first, and a failure puts them
// all back, so the product stays complete. Then the desktop shortcut and the product's entry
// among the installed programs go.

#include "core/fs/file_system.h"
#include "core/install/installation_run.h"
#include "core/install/run_view.h"
#include "core/trust/crypto.h"
#include "core/trust/release_list.h"

namespace vi {

class RemovalRun {
 public:
  // `folder` ends with a backslash.
  RemovalRun(RunView& view, FileSystem& files, Crypto& crypto, const TrustedKeys& keys, Path folder)
      : view_(view), files_(files), crypto_(crypto), keys_(keys), folder_(std::move(folder)) {}
  RemovalRun(const RemovalRun&) = delete;
  RemovalRun& operator=(const RemovalRun&) = delete;

  // The view's desktop box stands for "also remove my
  // settings". Fails, with nothing removed, when the installed release's record does not verify
  // or a file cannot be moved aside.
  Result<RunOutcome> Execute();

 private:
  RunView& view_;
  FileSystem& files_;
  Crypto& crypto_;
  const TrustedKeys& keys_;
  const Path folder_;
};

}  // namespace vi
