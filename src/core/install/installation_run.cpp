#include "core/install/installation_run.h"

#include <algorithm>
#include <iterator>

#include "core/error.h"
#include "core/install/active_instances.h"
#include "core/install/config_backup.h"
#include "core/install/file_digest.h"
#include "core/install/files_in_use.h"
#include "core/install/interrupted_installation.h"
#include "core/install/memory_sink.h"
#include "core/install/release_order.h"
#include "core/install/release_replacement.h"
#include "core/install/removal_plan.h"
#include "core/language/catalogue.h"
#include "core/shell/uninstall_entry.h"
#include "core/text/convert.h"
#include "core/trust/installed_release.h"
#include "core/trust/release_list.h"

namespace vi {
namespace {

constexpr int kFileCount = static_cast<int>(std::size(kInstallFiles));

// The longest name the installation gives a file in the folder: an installed file, a staged or
// old one, the journal, or a dated copy ("dialBook yymmdd-hhnnss.txt").
constexpr std::size_t LongestNameInFolder() {
  std::size_t longest = std::max(kTemporaryNameLength, kJournalFile.size());
  for (const InstallFile& file : kInstallFiles) {
    longest = std::max(
        {longest, file.name.size(), file.backupName.size() + std::size(u" yymmdd-hhnnss.txt") - 1});
  }
  return longest;
}
constexpr std::size_t kLongestNameInFolder = LongestNameInFolder();

// Keeps the session from ending while it lives.
class SessionEndHeld {
 public:
  explicit SessionEndHeld(RunView& view) : view_(view) { view_.HoldSessionEnd(true); }
  SessionEndHeld(const SessionEndHeld&) = delete;
  SessionEndHeld& operator=(const SessionEndHeld&) = delete;
  ~SessionEndHeld() { view_.HoldSessionEnd(false); }

 private:
  RunView& view_;
};

}  // namespace

InstallationRun::InstallationRun(RunView& view, FileSystem& files, RemoteFiles& remote,
                                 InstallerSettings settings, Crypto& crypto,
                                 const CancelToken& cancel, Path installer, bool removing)
    : view_(view),
      files_(files),
      remote_(remote),
      settings_(std::move(settings)),
      crypto_(crypto),
      cancel_(cancel),
      installer_(std::move(installer)),
      removing_(removing) {}

Result<RunOutcome> InstallationRun::Execute() {
  folder_ = view_.FolderText();
  if (folder_.empty()) return InstallerError("Es ist kein Zielordner angegeben."_w);
  if (folder_.back() != u'\\') {
    folder_ += u'\\';
    view_.SetFolderText(folder_);
  }
  if (Status recovered = RecoverFolder(); !recovered) return recovered.error();
  if (folder_.size() + kLongestNameInFolder > kMaxCopyPath) {
    return InstallerError(std::u16string(TextOf(view_.CurrentLanguage(), Text::FolderTooLong)));
  }
  if (!view_.ConfirmNoActiveInstances(folder_ + std::u16string(kActiveInstancesFile))) {
    return RunOutcome::ProductInUse;
  }
  if (cancel_.Cancelled()) return RunOutcome::Cancelled;
  if (!InstalledFilesReplaceable()) return RunOutcome::ProductInUse;
  // The folder may have gone since it was chosen; it is not made again behind the user's back.
  if (!files_.IsDirectory(folder_)) {
    return InstallerError("Der Zielordner \""_w + folder_ + "\" ist nicht vorhanden."_w);
  }

  view_.SetStartEnabled(false);
  runSucceeded_ = true;
  view_.StartBusyIndicator();
  const Result<Ending> ending = removing_ ? Remove() : Transfer();
  if (!ending || *ending != Ending::Complete) {
    CloseConnection();
    staged_.clear();
  }
  view_.StopBusyIndicator();
  if (!ending) return ending.error();
  switch (*ending) {
    case Ending::RunCancelled:
      return RunOutcome::Cancelled;
    case Ending::FilesStillInUse:
      return RunOutcome::ProductInUse;
    case Ending::Complete:
      break;
  }
  return Finish();
}

Status InstallationRun::RecoverFolder() {
  const Result<Recovery> recovery = RecoverInterruptedInstallation(files_, folder_);
  if (!recovery) return recovery.error();
  if (*recovery != Recovery::None) {
    view_.AddLogLine(std::u16string(TextOf(
        view_.CurrentLanguage(),
        *recovery == Recovery::PutBack ? Text::InterruptedPutBack : Text::InterruptedCompleted)));
  }
  return {};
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

Result<InstallationRun::Ending> InstallationRun::Transfer() {
  if (cancel_.Cancelled()) return Ending::RunCancelled;
  view_.ShowProgress({0, kFileCount, Utf8ToUtf16(settings_.server.host), 0, {}, 0, {}});
  if (Status connected = remote_.Connect(settings_.server); !connected) {
    // Declining the proxy's question is a cancel.
    if (cancel_.Cancelled()) return Ending::RunCancelled;
    return std::move(connected).error();
  }
  if (!remote_.Connected()) return Ending::Complete;
  if (Status changed = remote_.ChangeDir(u"/"); !changed) return changed.error();
  if (Status binary = remote_.SetBinary(); !binary) return binary.error();
  view_.AddLogLine(u"> to " + folder_);
  Step step = FetchReleaseList();
  if (step == Step::Done) {
    MeasureDownload();
    step = StageAll();
  }
  if (step == Step::Done) step = StageRecord();
  if (step == Step::Done) step = StageInstallerFiles();
  if (step == Step::RunCancelled) return Ending::RunCancelled;
  if (Status quit = remote_.Disconnect(); !quit) return quit.error();
  if (step == Step::Done) {
    const Result<bool> installed = Install();
    if (!installed) return installed.error();
    if (!*installed) return Ending::FilesStillInUse;
  }
  staged_.clear();
  if (view_.DesktopBoxChecked()) CreateShortcut();
  return Ending::Complete;
}

Result<InstallationRun::Ending> InstallationRun::Remove() {
  const Result<RemovalPlan> plan =
      PlanFolderRemoval(files_, crypto_, settings_.vendorKeys, folder_, view_.DesktopBoxChecked());
  if (!plan) return plan.error();
  // The product's files were found free (InstalledFilesReplaceable); another that is held
  // fails the removal, and everything goes back.
  std::vector<Replacement> removals;
  for (const std::u16string& name : plan->remove) removals.push_back({{}, folder_ + name});
  const Result<bool> removed = BackUpAndReplace(removals);
  if (!removed) return removed.error();
  if (!*removed) return InstallerError("Veltrano wurde nicht entfernt."_w);
  return Ending::Complete;
}

InstallationRun::Step InstallationRun::FetchReleaseList() {
  const Result<std::string> list = FetchSmallFile(kListFile, kMaxChecksumList);
  if (!list) return Failed(kListFile, list.error(), true);
  const Result<std::string> signature = FetchSmallFile(kSignatureFile, kMaxSignatureFile);
  if (!signature) return Failed(kSignatureFile, signature.error(), true);
  const Language language = view_.CurrentLanguage();
  Result<ReleaseList> release =
      VerifyReleaseList(crypto_, settings_.vendorKeys, *list, *signature, language);
  if (!release) return Failed(kListFile, release.error(), true);
  // A record that cannot be verified (damaged, or signed by a key no longer trusted) names no
  // installed version; it is written anew with the files.
  const Result<ReleaseList> installed =
      ReadInstalledRelease(files_, crypto_, settings_.vendorKeys, folder_);
  if (std::optional<std::u16string> refusal =
          RefuseRelease(release->header, installed ? &installed->header : nullptr,
                        settings_.product, files_.UtcNow(), language)) {
    return Failed(kListFile, InstallerError(std::move(*refusal)), true);
  }
  release_.emplace(std::move(*release));
  return Step::Done;
}

Result<std::string> InstallationRun::FetchSmallFile(std::u16string_view name, std::size_t limit) {
  MemorySink sink(limit);
  std::u16string path = u"/";
  path += name;
  Status fetched = FromAnyServer(name, [&] {
    static_cast<void>(sink.Rewind());
    return remote_.Retrieve(path, sink, kNoProgress);
  });
  if (!fetched) return std::move(fetched).error();
  return sink.bytes();
}

void InstallationRun::MeasureDownload() {
  std::int64_t total = 0;
  bool known = true;
  for (int index = 0; index < kFileCount; ++index) {
    const InstallFile& file = kInstallFiles[index];
    startsAt_[index] = total;
    const std::u16string name(file.name);
    if (!file.required && files_.Exists(folder_ + name)) continue;  // not fetched
    current_[index] = file.required && IsCurrent(file, folder_ + name);
    if (current_[index]) continue;
    const std::optional<std::int64_t> size = remote_.Size(u"/" + name);
    if (size) total += *size;
    known = known && (size || !file.required);
  }
  total_ = known ? std::optional(total) : std::nullopt;
}

Status InstallationRun::FromAnyServer(std::u16string_view name, FunctionRef<Status()> fetch) {
  Status fetched = fetch();
  for (int tried = 1; !fetched && remote_.NextServer(name, tried); ++tried) fetched = fetch();
  return fetched;
}

InstallationRun::Step InstallationRun::StageAll() {
  files_.ReadAtMost(folder_ + std::u16string(kToolsRecord.name), kMaxChecksumList, toolsBefore_);
  for (int index = 0; index < kFileCount; ++index) {
    if (cancel_.Cancelled()) return Step::RunCancelled;
    if (Stage(index, kInstallFiles[index]) == Step::RunCancelled) return Step::RunCancelled;
  }
  return runSucceeded_ ? Step::Done : Step::Failed;
}

InstallationRun::Step InstallationRun::Stage(int index, const InstallFile& file) {
  const std::u16string name(file.name);
  const Path destination = folder_ + name;
  const auto progress = [&](std::int64_t received, std::optional<std::int64_t> size) {
    view_.ShowProgress({index + 1, kFileCount, name, received, size, startsAt_[index], total_});
  };
  progress(0, std::nullopt);
  const std::string listedName = Utf16ToUtf8(name);
  // A side tool stays ours while it is there, and one that was there before us, the user's.
  const auto recordTool = [&] { tools_.append(listedName).append("\r\n"); };
  if (!file.required && files_.Exists(destination)) {
    if (NamesLine(toolsBefore_, listedName)) recordTool();
    LogFailure(name, kTargetExists);
    return Step::Done;
  }
  if (current_[index]) return Step::Done;
  std::unique_ptr<StagingFile> staging;
  bool foreign = false;  // the server has a file that the list does not take
  const Status fetched = FromAnyServer(name, [&]() -> Status {
    foreign = false;
    Result<std::unique_ptr<StagingFile>> made = StagingFile::Create(files_, crypto_, folder_);
    if (!made) return made.error();
    staging = std::move(*made);
    if (Status got = remote_.Retrieve(u"/" + name, *staging, progress); !got) return got;
    const Result<Sha256Digest> digest = staging->Complete();
    if (!digest) return digest.error();
    // An optional file that the server has must be listed and match, or it is a foreign file.
    const Sha256Digest* const listed = ListedDigest(release_->files, listedName);
    foreign = listed == nullptr || *digest != *listed;
    if (listed == nullptr) return InstallerError("Die Datei fehlt in der Dateiliste."_w);
    if (foreign) {
      return InstallerError("Die Prüfsumme der Datei stimmt nicht mit der Dateiliste überein."_w);
    }
    return {};
  });
  if (!fetched) return Failed(name, fetched.error(), file.required || foreign);
  if (file.name == kProgramFile) HoldProgram(*staging);
  if (!file.required) recordTool();
  staged_.push_back({file, std::move(staging)});
  return Step::Done;
}

InstallationRun::Step InstallationRun::StageInstallerFiles() {
  Step step = StageBytes(kToolsRecord, tools_);
  std::string program;
  // The program this process runs from can always be read.
  if (step == Step::Done && files_.ReadAll(installer_, program) == ReadResult::Ok) {
    step = StageBytes(kInstallerCopy, program);
  }
  return step;
}

InstallationRun::Step InstallationRun::StageBytes(const InstallFile& file, std::string_view bytes) {
  std::string current;
  const Path path = folder_ + std::u16string(file.name);
  if (files_.ReadAtMost(path, bytes.size() + 1, current) == ReadResult::Ok && current == bytes) {
    return Step::Done;
  }
  Result<std::unique_ptr<StagingFile>> staging = StagingFile::Create(files_, crypto_, folder_);
  Status written = staging ? (*staging)->Write(bytes.data(), bytes.size()) : staging.error();
  if (written) {
    if (Result<Sha256Digest> complete = (*staging)->Complete(); !complete)
      written = complete.error();
  }
  if (!written) return Failed(file.name, written.error(), true);
  staged_.push_back({file, std::move(*staging)});
  return Step::Done;
}

bool InstallationRun::IsCurrent(const InstallFile& file, const Path& path) {
  const Sha256Digest* const listed = ListedDigest(release_->files, Utf16ToUtf8(file.name));
  std::unique_ptr<File> held = listed ? files_.OpenUnwritable(path) : nullptr;
  if (!held || !HasDigest(crypto_, *held, *listed)) return false;
  if (file.name == kProgramFile) {
    // Nobody has written it since it was opened, so the stamp is of the bytes just read.
    programStamp_ = files_.StampOf(path);
    programHold_ = std::move(held);
  }
  return true;
}

InstallationRun::Step InstallationRun::StageRecord() {
  const Step step = StageBytes(kReleaseRecord[0], release_->text);
  return step == Step::Done ? StageBytes(kReleaseRecord[1], release_->signature) : step;
}

InstallationRun::Step InstallationRun::Failed(std::u16string_view name, const InstallerError& error,
                                              bool failsRun) {
  if (cancel_.Cancelled()) return Step::RunCancelled;
  LogFailure(name, error.message());
  if (failsRun) runSucceeded_ = false;
  return Step::Failed;
}

Result<bool> InstallationRun::Install() {
  if (staged_.empty()) return true;  // the folder holds the release already
  std::vector<Path> installed;
  std::vector<Replacement> replacements;
  for (const Staged& staged : staged_) {
    const Path destination = folder_ + std::u16string(staged.file.name);
    if (files_.Exists(destination)) installed.push_back(destination);
    replacements.push_back({staged.staging->path(), destination});
  }
  if (!Replaceable(installed)) return false;
  runSucceeded_ = false;
  if (!AllWritable(installed)) return true;
  Result<bool> replaced = BackUpAndReplace(replacements);
  if (!replaced) return replaced.error();
  runSucceeded_ = *replaced;
  if (runSucceeded_) {
    for (Staged& staged : staged_) staged.staging->Release();
  }
  return true;
}

bool InstallationRun::AllWritable(const std::vector<Path>& installed) {
  for (const Path& path : installed) {
    // Nobody else holds the file now, so only its read-only mark can keep it from opening.
    if (!files_.OpenExisting(path)) {
      LogFailure(path.substr(folder_.size()), "Die Datei ist schreibgeschützt."_w);
      return false;
    }
  }
  return true;
}

Result<bool> InstallationRun::BackUpAndReplace(const std::vector<Replacement>& replacements) {
  const SessionEndHeld held(view_);
  std::vector<DatedCopy> copies;
  std::vector<Path> copyPaths;
  for (const Staged& staged : staged_) {
    if (staged.file.backupName.empty()) continue;
    if (std::optional<DatedCopy> copy = PlanDatedCopy(files_, folder_, staged.file.backupName)) {
      copyPaths.push_back(copy->copy);
      copies.push_back(std::move(*copy));
    }
  }
  // Until it is applied, the replacement takes the journal and the copies away again.
  ReleaseReplacement replacement(files_, crypto_, folder_);
  if (Status begun = replacement.Begin(replacements, std::move(copyPaths)); !begun) {
    LogFailure(kJournalFile, begun.error().message());
    return false;
  }
  for (const DatedCopy& copy : copies) {
    const Result<bool> complete = MakeDatedCopy(files_, view_, copy);
    if (!complete || !*complete) {
      LogFailure(copy.source.substr(folder_.size()),
                 complete ? "Die datierte Kopie ist nicht vollständig; die Datei bleibt."_w
                          : complete.error().message());
      return false;
    }
  }
  const std::optional<ReplacementFailed> failure = replacement.Apply();
  if (!failure) return true;
  LogFailure(failure->destination.substr(folder_.size()), failure->reason);
  if (failure->unrestored.empty()) return false;
  for (const Unrestored& file : failure->unrestored) {
    LogFailure(file.destination.substr(folder_.size()),
               file.kept.empty() ? "Die neue Datei ließ sich nicht wieder entfernen."_w
                                 : "Die alte Datei liegt jetzt unter "_w + file.kept);
  }
  return InstallerError(
      "Die Installation ließ sich nicht vollständig zurücknehmen; das Protokoll nennt die "_w
      "Dateien. Die datierten Kopien bleiben, und der nächste Start stellt die alten Dateien "_w
      "wieder her."_w);
}

void InstallationRun::HoldProgram(const StagingFile& staging) {
  // A write after the stamp was taken shows at the start; one still going on shows here.
  programHold_ = files_.OpenUnwritable(staging.path());
  programStamp_ = programHold_ ? staging.stamp() : std::nullopt;
}

bool InstallationRun::ProductIsGenuine() {
  const std::optional<std::string_view> fault = ProgramFault();
  if (fault) view_.AddLogLine(u"> " + std::u16string(kProgramFile) + u": " + Utf8ToUtf16(*fault));
  return !fault;
}

std::optional<std::string_view> InstallationRun::ProgramFault() {
  const std::u16string name(kProgramFile);
  if (!release_ || ListedDigest(release_->files, Utf16ToUtf8(name)) == nullptr) {
    return "keine geprüfte Dateiliste, das Programm wird nicht gestartet";
  }
  const std::optional<FileStamp> stamp = files_.StampOf(folder_ + name);
  if (!stamp) return "Datei fehlt oder ist nicht lesbar";
  // Its digest was taken of every byte as it arrived: it must still be that file, unwritten.
  if (stamp != programStamp_) {
    return "Datei nach der Prüfung verändert, das Programm wird nicht gestartet";
  }
  return std::nullopt;
}

RunOutcome InstallationRun::Finish() {
  if (removing_) {
    view_.UpdateProductEntry({});
    view_.CloseWindow();
    return RunOutcome::Removed;
  }
  if (runSucceeded_ && ProductIsGenuine()) {
    RegisterProduct();
    const bool started = LaunchProgram(view_, folder_ + std::u16string(kProgramFile), u"", folder_);
    programHold_.reset();
    view_.CloseWindow();
    return started ? RunOutcome::Launched : RunOutcome::NotStarted;
  }
  view_.ShowStopMessage();
  return RunOutcome::Stopped;
}

void InstallationRun::RegisterProduct() {
  std::int64_t bytes = 0;
  for (const InstallFile& file : kInstallFiles) {
    const std::optional<FileStamp> stamp = files_.StampOf(folder_ + std::u16string(file.name));
    if (stamp) bytes += stamp->size;
  }
  view_.UpdateProductEntry({Utf8ToUtf16(release_->header.version), Utf8ToUtf16(settings_.publisher),
                            static_cast<std::uint32_t>((bytes + 1023) / 1024)});
}

void InstallationRun::CreateShortcut() {
  const Status created = view_.CreateProductShortcut();
  if (!created) LogFailure(kShortcutFile, created.error().message());
}

void InstallationRun::LogFailure(std::u16string_view name, std::u16string_view reason) {
  view_.AppendLogLine(u"> /" + std::u16string(name));
  view_.AddLogLine(u">   \"" + std::u16string(reason) + u"\"");
}

void InstallationRun::CloseConnection() {
  // The connection is closed all the same; the error that ended the run is the one to show.
  static_cast<void>(remote_.Disconnect());
}

}  // namespace vi
