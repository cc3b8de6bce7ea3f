#pragma once
// What the Installation button does: fetch the release into the target folder as one
// transaction checked against the vendor's signed file list, keep dated copies of the
// configuration files it replaces, and start the product when everything arrived genuine.

#include <memory>
#include <optional>
#include <vector>

#include "core/fs/file_system.h"
#include "core/install/install_files.h"
#include "core/install/release_replacement.h"
#include "core/install/remote_files.h"
#include "core/install/run_view.h"
#include "core/install/settings.h"
#include "core/install/staging.h"
#include "core/net/cancel_token.h"
#include "core/trust/checksum_list.h"
#include "core/trust/crypto.h"
#include "core/trust/release_list.h"

namespace vi {

enum class RunOutcome {
  Launched,      // the product was started (or was not to be) and the window was closed
  NotStarted,    // installed, but the shell refused to start the product; the window was closed
  Stopped,       // the stop message was shown
  Cancelled,     // the cancel token ended the run; the folder stayed as it was
  ProductInUse,  // the product, or a program holding its files, still runs: nothing changed
  Removed,       // the product was taken out of its folder (/UNINSTALL)
};

// Why nothing was downloaded for a file, or what failed with it.
inline constexpr std::u16string_view kTargetExists = u"Die Zieldatei existiert bereits.";
// How a shortcut that could not be made is named in the log.
inline constexpr std::u16string_view kShortcutFile = u"Veltrano.lnk";

class InstallationRun {
 public:
  // `cancel` may be set from any thread: the run then ends before the next file, or within
  // the current transfer when `remote` watches the same token.
  // `installer` is this program's file, copied into the folder as its uninstaller; empty for
  // none. When `removing`, the run takes the installed release out of the folder instead
  // (/UNINSTALL): exactly what the installation put there, all or nothing, with the view's desktop
  // box standing for "also remove my settings"; nothing is fetched.
  InstallationRun(RunView& view, FileSystem& files, RemoteFiles& remote, InstallerSettings settings,
                  Crypto& crypto, const CancelToken& cancel, Path installer = {},
                  bool removing = false);
  InstallationRun(const InstallationRun&) = delete;
  InstallationRun& operator=(const InstallationRun&) = delete;

  // The whole run, once. The folder is read from the view at the start and used throughout.
  // An error that breaks the run off (connecting, the server's directory or transfer type, the
  // goodbye to the server, the create-icons command) is returned after the connection has been
  // closed and the busy indicator stopped. The goodbye comes after the last transfer and before
  // anything in the folder is replaced, so a failed one also leaves the folder as it was.
  Result<RunOutcome> Execute();

  // False once the release could not be installed.
  bool RunSucceeded() const { return runSucceeded_; }

 private:
  struct Staged {
    const InstallFile& file;
    std::unique_ptr<StagingFile> staging;
  };
  // How the work from connecting to the shortcut ended, when no error broke it off.
  enum class Ending { Complete, RunCancelled, FilesStillInUse };
  // How fetching the list or a file went; a failure is logged.
  enum class Step { Done, Failed, RunCancelled };

  // Puts in order what an installation that ended half-way left in the folder.
  Status RecoverFolder();
  bool InstalledFilesReplaceable();
  bool Replaceable(const std::vector<Path>& installed);
  Result<Ending> Transfer();
  // Moves aside, then removes, the files the installation put there; fails, with everything
  // back in place, when that could not be done or the installed release's record does not
  // verify.
  Result<Ending> Remove();
  Step FetchReleaseList();
  Result<std::string> FetchSmallFile(std::u16string_view name, std::size_t limit);
  // Which files the folder holds as the list has them already; what the files to fetch start at
  // in all their bytes, and their total, from the sizes the server tells; no total when it tells
  // none for a required file.
  void MeasureDownload();
  // Runs `fetch` on the server in use, then on the next ones in turn, until it succeeds or every
  // server has had it once.
  Status FromAnyServer(std::u16string_view name, FunctionRef<Status()> fetch);
  Step StageAll();
  Step Stage(int index, const InstallFile& file);
  // True when the folder holds the file as the list has it; the product's program is then held
  // unwritten until it is started.
  bool IsCurrent(const InstallFile& file, const Path& path);
  // Stages the verified list and its signature as the installed release's record, each where the
  // folder's record differs from it.
  Step StageRecord();
  // Stages the record of the side tools that are ours and the installer's copy, each unless the
  // folder holds it so already.
  Step StageInstallerFiles();
  Step StageBytes(const InstallFile& file, std::string_view bytes);
  // Cancelled when the cancel token is set; otherwise logs the failure of the file, which fails
  // the run when `failsRun`.
  Step Failed(std::u16string_view name, const InstallerError& error, bool failsRun);
  // False when an installed file is still held and the user gave up waiting; fails when files
  // could not be put back after a failed replacement.
  Result<bool> Install();
  // False, after logging the first, when an installed file is marked read-only.
  bool AllWritable(const std::vector<Path>& installed);
  // Makes the dated copies, then puts the staged files in place. False, after logging why,
  // when that failed: the folder then holds what it held before, without the dated copies.
  // Fails, after logging each, when files could not be put back.
  Result<bool> BackUpAndReplace(const std::vector<Replacement>& replacements);
  // Keeps the product's program that matched the list from being written until it is started.
  void HoldProgram(const StagingFile& staging);
  bool ProductIsGenuine();
  // Why the product's program in the folder is not the one this run verified against the list;
  // nothing when it is.
  std::optional<std::string_view> ProgramFault();  // UTF-8
  RunOutcome Finish();
  // The product's entry among the user's installed programs.
  void RegisterProduct();
  // A shortcut that cannot be made leaves the installation whole: a warning, no failure.
  void CreateShortcut();
  void LogFailure(std::u16string_view name, std::u16string_view reason);
  void CloseConnection();

  RunView& view_;
  FileSystem& files_;
  RemoteFiles& remote_;
  const InstallerSettings settings_;
  Crypto& crypto_;
  const CancelToken& cancel_;
  const Path installer_;
  const bool removing_;
  Path folder_;
  std::optional<ReleaseList> release_;
  std::vector<Staged> staged_;
  std::int64_t startsAt_[std::size(kInstallFiles)] = {};  // of each file, in the list's order
  bool current_[std::size(kInstallFiles)] = {};           // installed already as the list has it
  std::optional<std::int64_t> total_;
  // The side tools that the folder recorded as ours before, and the record from now on.
  std::string toolsBefore_, tools_;
  // The product's program as it was when its digest matched the list, and held open so.
  std::optional<FileStamp> programStamp_;
  std::unique_ptr<File> programHold_;
  bool runSucceeded_ = false;
};

}  // namespace vi
