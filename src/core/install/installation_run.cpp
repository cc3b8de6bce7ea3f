#include "core/install/installation_run.h"

#include <iterator>

#include "core/error.h"
#include "core/install/active_instances.h"

namespace vi {
namespace {

// Ends a run that was cancelled; never reaches the user as an error.
struct RunCancelled {};

constexpr int kFileCount = static_cast<int>(std::size(kInstallFiles));

}  // namespace

InstallationRun::InstallationRun(RunView& view, FileSystem& files, RemoteFiles& remote,
                                 InstallerSettings settings, FileDigest digest,
                                 const CancelToken& cancel)
    : view_(view),
      files_(files),
      remote_(remote),
      settings_(std::move(settings)),
      digest_(std::move(digest)),
      cancel_(cancel),
      context_{files_, remote_, settings_, digest_} {}

RunOutcome InstallationRun::Execute() {
  folder_ = view_.FolderText();
  if (folder_.empty()) throw InstallerError(u"Es ist kein Zielordner angegeben.");
  if (folder_.back() != u'\\') {
    folder_ += u'\\';
    view_.SetFolderText(folder_);
  }
  view_.ConfirmNoActiveInstances(folder_ + std::u16string(kActiveInstancesFile));
  if (cancel_.Cancelled()) return RunOutcome::Cancelled;

  view_.SetStartEnabled(false);
  runSucceeded_ = true;
  view_.StartBusyIndicator();
  try {
    Transfer();
  } catch (const RunCancelled&) {
    CloseConnection();
    view_.StopBusyIndicator();
    return RunOutcome::Cancelled;
  } catch (...) {
    CloseConnection();
    view_.StopBusyIndicator();
    throw;
  }
  view_.StopBusyIndicator();
  return Finish();
}

void InstallationRun::Transfer() {
  ThrowIfCancelled();
  remote_.Connect(settings_.server);
  if (!remote_.Connected()) return;
  remote_.ChangeDir(u"/");
  remote_.SetBinary();
  view_.AddLogLine(u"> to " + folder_);
  for (int index = 0; index < kFileCount; ++index) {
    ThrowIfCancelled();
    const InstallFile& file = kInstallFiles[index];
    if (!file.backupName.empty()) BackupConfigFile(files_, view_, folder_, file.backupName);
    DownloadFile(index, file);
  }
  remote_.Disconnect();
  if (view_.DesktopBoxChecked()) view_.CreateProductShortcut();
}

void InstallationRun::DownloadFile(int index, const InstallFile& file) {
  const std::u16string name(file.name);
  const auto progress = [&](std::int64_t received, std::optional<std::int64_t> size) {
    view_.ShowProgress({index + 1, kFileCount, name, received, size});
  };
  progress(0, std::nullopt);
  try {
    DownloadInto(context_, folder_, name, file.required, progress);
  } catch (const InstallerError& error) {
    ThrowIfCancelled();
    view_.AppendLogLine(u"> /" + name);
    view_.AddLogLine(u">   \"" + error.message() + u"\"");
    if (file.required) runSucceeded_ = false;
  }
}

bool InstallationRun::ProductIsGenuine() {
  bool genuine = true;
  for (std::string_view file : kAuthenticatedFiles) {
    const std::u16string name(file.begin(), file.end());
    const DigestCheck result = CheckDigest(settings_, digest_, folder_ + name, name);
    if (result != DigestCheck::Match) {
      view_.AddLogLine(AuthenticityLine(name, result));
      genuine = false;
    }
  }
  return genuine;
}

RunOutcome InstallationRun::Finish() {
  if (runSucceeded_ && ProductIsGenuine()) {
    LaunchProgram(view_, folder_ + std::u16string(kProgramFile), u"", folder_);
    view_.CloseWindow();
    return RunOutcome::Launched;
  }
  view_.ShowStopMessage();
  return RunOutcome::Stopped;
}

void InstallationRun::ThrowIfCancelled() const {
  if (cancel_.Cancelled()) throw RunCancelled{};
}

void InstallationRun::CloseConnection() noexcept {
  try {
    remote_.Disconnect();
  } catch (...) {
    // The connection is closed all the same; the error that ended the run is the one to show.
  }
}

}  // namespace vi
