#pragma once
// What the Installation button does: fetch the product into the target folder, keep dated
// copies of its configuration files, and start it when everything arrived genuine.

#include "core/fs/file_system.h"
#include "core/install/download.h"
#include "core/install/file_check.h"
#include "core/install/install_files.h"
#include "core/install/remote_files.h"
#include "core/install/run_view.h"
#include "core/install/settings.h"
#include "core/net/cancel_token.h"

namespace vi {

enum class RunOutcome {
  Launched,      // the product was started (or the shell refused) and the window was closed
  Stopped,       // the stop message was shown
  Cancelled,     // the cancel token ended the run; the file being fetched stayed as it was
  ProductInUse,  // the product still runs: the run did not start
};

class InstallationRun {
 public:
  // `cancel` may be set from any thread: the run then ends before the next file, or within
  // the current transfer when `remote` watches the same token.
  InstallationRun(RunView& view, FileSystem& files, RemoteFiles& remote, InstallerSettings settings,
                  FileDigest digest, const CancelToken& cancel);
  InstallationRun(const InstallationRun&) = delete;
  InstallationRun& operator=(const InstallationRun&) = delete;

  // The whole run, once. The folder is read from the view at the start and used throughout.
  // An error that breaks the run off (connecting, the server's directory or transfer type, a
  // backup copy, the create-icons command) is thrown on, after the connection has been closed
  // and the busy indicator stopped.
  RunOutcome Execute();

  // False once a required file failed to arrive.
  bool RunSucceeded() const { return runSucceeded_; }

 private:
  void Transfer();
  void DownloadFile(int index, const InstallFile& file);
  bool ProductIsGenuine();
  RunOutcome Finish();
  void ThrowIfCancelled() const;
  void CloseConnection() noexcept;

  RunView& view_;
  FileSystem& files_;
  RemoteFiles& remote_;
  const InstallerSettings settings_;
  const FileDigest digest_;
  const CancelToken& cancel_;
  DownloadContext context_;
  Path folder_;
  bool runSucceeded_ = false;
};

}  // namespace vi
