#include "core/install/installation_run.h"

#include <iterator>

#include "core/error.h"
#include "core/install/active_instances.h"
#include "core/install/config_backup.h"
#include "core/install/files_in_use.h"
#include "core/install/memory_sink.h"
#include "core/install/release_replacement.h"
#include "core/text/convert.h"
#include "core/trust/release_list.h"

namespace vi {
namespace {

// Ends a run that was cancelled; never reaches the user as an error.
struct RunCancelled {};
// Ends a run whose installed files another program holds, when the user gave up waiting.
struct FilesStillInUse {};

constexpr int kFileCount = static_cast<int>(std::size(kInstallFiles));

}  // namespace

InstallationRun::InstallationRun(RunView& view, FileSystem& files, RemoteFiles& remote,
                                 InstallerSettings settings, Crypto& crypto,
                                 const CancelToken& cancel)
    : view_(view),
      files_(files),
      remote_(remote),
      settings_(std::move(settings)),
      crypto_(crypto),
      cancel_(cancel) {}

RunOutcome InstallationRun::Execute() {
  folder_ = view_.FolderText();
  if (folder_.empty()) throw InstallerError(u"Es ist kein Zielordner angegeben.");
  if (folder_.back() != u'\\') {
    folder_ += u'\\';
    view_.SetFolderText(folder_);
  }
  if (!view_.ConfirmNoActiveInstances(folder_ + std::u16string(kActiveInstancesFile))) {
    return RunOutcome::ProductInUse;
  }
  if (cancel_.Cancelled()) return RunOutcome::Cancelled;
  if (!InstalledFilesReplaceable()) return RunOutcome::ProductInUse;

  view_.SetStartEnabled(false);
  runSucceeded_ = true;
  view_.StartBusyIndicator();
  try {
    Transfer();
  } catch (const RunCancelled&) {
    CloseConnection();
    staged_.clear();
    view_.StopBusyIndicator();
    return RunOutcome::Cancelled;
  } catch (const FilesStillInUse&) {
    CloseConnection();
    staged_.clear();
    view_.StopBusyIndicator();
    return RunOutcome::ProductInUse;
  } catch (...) {
    CloseConnection();
    staged_.clear();
    view_.StopBusyIndicator();
    throw;
  }
  view_.StopBusyIndicator();
  return Finish();
}

bool InstallationRun::InstalledFilesReplaceable() {
  std::vector<Path> installed;
  for (const InstallFile& file : kInstallFiles) {
    const Path path = folder_ + std::u16string(file.name);
    if (file.required && files_.Exists(path)) installed.push_back(path);
  }
  return Replaceable(installed);
}

bool InstallationRun::Replaceable(const std::vector<Path>& installed) {
  return WaitUntilReplaceable(files_, installed, [&](const Path& path, auto programs) {
    return view_.AskRetryFileInUse(path.substr(folder_.size()), std::move(programs));
  });
}

void InstallationRun::Transfer() {
  ThrowIfCancelled();
  remote_.Connect(settings_.server);
  if (!remote_.Connected()) return;
  remote_.ChangeDir(u"/");
  remote_.SetBinary();
  view_.AddLogLine(u"> to " + folder_);
  const bool complete = FetchReleaseList() && StageAll();
  remote_.Disconnect();
  if (complete) Install();
  staged_.clear();
  if (view_.DesktopBoxChecked()) view_.CreateProductShortcut();
}

bool InstallationRun::FetchReleaseList() {
  std::u16string_view fetching = kListFile;
  try {
    const std::string list = FetchSmallFile(kListFile, kMaxChecksumList);
    fetching = kSignatureFile;
    const std::string signature = FetchSmallFile(kSignatureFile, kMaxSignatureFile);
    fetching = kListFile;
    release_ = VerifyReleaseList(crypto_, settings_.vendorKey, list, signature);
    return true;
  } catch (const InstallerError& error) {
    ThrowIfCancelled();
    LogFailure(fetching, error.message());
    runSucceeded_ = false;
    return false;
  }
}

std::string InstallationRun::FetchSmallFile(std::u16string_view name, std::size_t limit) {
  MemorySink sink(limit);
  std::u16string path = u"/";
  path += name;
  remote_.Retrieve(path, sink, {});
  return sink.bytes();
}

bool InstallationRun::StageAll() {
  for (int index = 0; index < kFileCount && runSucceeded_; ++index) {
    ThrowIfCancelled();
    Stage(index, kInstallFiles[index]);
  }
  return runSucceeded_;
}

void InstallationRun::Stage(int index, const InstallFile& file) {
  const std::u16string name(file.name);
  const Path destination = folder_ + name;
  const auto progress = [&](std::int64_t received, std::optional<std::int64_t> size) {
    view_.ShowProgress({index + 1, kFileCount, name, received, size});
  };
  progress(0, std::nullopt);
  if (!file.required && files_.Exists(destination)) return LogFailure(name, kTargetExists);
  const auto listed = release_->find(Utf16ToUtf8(name));
  try {
    if (listed == release_->end()) throw InstallerError(u"Die Datei fehlt in der Dateiliste.");
    auto staging = std::make_unique<StagingFile>(files_, crypto_, destination);
    remote_.Retrieve(u"/" + name, *staging, progress);
    if (staging->Complete() != listed->second) {
      runSucceeded_ = false;
      return LogFailure(name, u"Die Prüfsumme der Datei stimmt nicht mit der Dateiliste überein.");
    }
    if (file.name == kProgramFile) programStamp_ = files_.StampOf(staging->path());
    staged_.push_back({file, std::move(staging)});
  } catch (const InstallerError& error) {
    ThrowIfCancelled();
    LogFailure(name, error.message());
    // A missing optional file is no failure of the run; one that is not listed is.
    if (file.required || listed == release_->end()) runSucceeded_ = false;
  }
}

void InstallationRun::Install() {
  std::vector<Path> installed;
  std::vector<Replacement> replacements;
  for (const Staged& staged : staged_) {
    const Path destination = folder_ + std::u16string(staged.file.name);
    if (files_.Exists(destination)) installed.push_back(destination);
    replacements.push_back({staged.staging->path(), destination});
  }
  if (!Replaceable(installed)) throw FilesStillInUse{};
  if (!BackUpConfigFiles()) {
    runSucceeded_ = false;
    return;
  }
  try {
    ReplaceAll(files_, crypto_, replacements);
  } catch (const ReplacementFailed& failure) {
    LogFailure(failure.destination.substr(folder_.size()), failure.reason);
    runSucceeded_ = false;
    return;
  }
  for (Staged& staged : staged_) staged.staging->Release();
}

bool InstallationRun::BackUpConfigFiles() {
  for (const Staged& staged : staged_) {
    if (staged.file.backupName.empty()) continue;
    try {
      if (!BackupConfigFile(files_, view_, folder_, staged.file.backupName)) {
        throw InstallerError(u"Die datierte Kopie ist nicht vollständig; die Datei bleibt.");
      }
    } catch (const InstallerError& error) {
      LogFailure(staged.file.name, error.message());
      return false;
    }
  }
  return true;
}

bool InstallationRun::ProductIsGenuine() {
  const std::optional<std::u16string_view> fault = ProgramFault();
  if (fault)
    view_.AddLogLine(u"> " + std::u16string(kProgramFile) + u": " + std::u16string(*fault));
  return !fault;
}

std::optional<std::u16string_view> InstallationRun::ProgramFault() {
  const std::u16string name(kProgramFile);
  if (!release_ || !release_->contains(Utf16ToUtf8(name))) {
    return u"keine geprüfte Dateiliste, das Programm wird nicht gestartet";
  }
  const std::optional<FileStamp> stamp = files_.StampOf(folder_ + name);
  if (!stamp) return u"Datei fehlt oder ist nicht lesbar";
  // Its digest was taken of every byte as it arrived: it must still be that file, unwritten.
  if (stamp != programStamp_) {
    return u"Datei nach der Prüfung verändert, das Programm wird nicht gestartet";
  }
  return std::nullopt;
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

void InstallationRun::LogFailure(std::u16string_view name, std::u16string_view reason) {
  view_.AppendLogLine(u"> /" + std::u16string(name));
  view_.AddLogLine(u">   \"" + std::u16string(reason) + u"\"");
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
