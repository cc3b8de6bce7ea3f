// Local faults through the real window: a drive that fills up, a read-only folder or
// configuration file, a configuration file another program holds, a folder that vanishes
// between the click and the download, a huge list of active instances. A run that fails says
// why and leaves the installed folder as it was, with nothing of its own left in it.

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/ask/ask_ids.h"
#include "platform/win32/handles.h"
#include "ui/installation_run_window.h"
#include "ui/window_driver.h"
#include "unit/support/pattern_bytes.h"

namespace vi::ui {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kMiB = 1 << 20;
const fs::path kFileHolder = VI_FILE_HOLDER;

std::optional<std::uint64_t> FreeBytes(const fs::path& root) {
  ULARGE_INTEGER available{};
  if (!GetDiskFreeSpaceExW(root.c_str(), &available, nullptr, nullptr)) return std::nullopt;
  return available.QuadPart;
}

// A file that takes up a drive's space until only `left` bytes remain free; removed at the end.
class DriveFiller {
 public:
  DriveFiller(const fs::path& root, std::uint64_t left) : path_(root / "filler.bin") {
    const std::uint64_t free = FreeBytes(root).value_or(0);
    if (free <= left) return;
    const std::string block(kMiB, 'f');
    FileHandle file(CreateFileW(path_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    for (std::uint64_t rest = free - left; file && rest > 0;) {
      const DWORD size = static_cast<DWORD>(std::min<std::uint64_t>(rest, block.size()));
      DWORD put = 0;
      if (!WriteFile(file.get(), block.data(), size, &put, nullptr) || put == 0) break;
      rest -= put;
    }
  }
  DriveFiller(const DriveFiller&) = delete;
  DriveFiller& operator=(const DriveFiller&) = delete;
  ~DriveFiller() { DeleteFileW(path_.c_str()); }

 private:
  fs::path path_;
};

// Another program that holds a file without sharing it (tests/fixtures/file_holder.cpp).
class FileHolder {
 public:
  explicit FileHolder(const fs::path& file) {
    const std::wstring name = L"vi-holder-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                              std::to_wstring(GetTickCount64());
    holding_.reset(CreateEventW(nullptr, TRUE, FALSE, (name + L"-holding").c_str()));
    letGo_.reset(CreateEventW(nullptr, TRUE, FALSE, (name + L"-let-go").c_str()));
    std::wstring commandLine = L"\"" + kFileHolder.wstring() + L"\" \"" + file.wstring() + L"\" " +
                               name + L"-holding " + name + L"-let-go";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    if (!CreateProcessW(kFileHolder.c_str(), commandLine.data(), nullptr, nullptr, FALSE,
                        CREATE_NO_WINDOW, nullptr, nullptr, &startup, &info)) {
      return;
    }
    process_.reset(info.hProcess);
    const FileHandle thread(info.hThread);
    const HANDLE either[] = {holding_.get(), process_.get()};
    holds_ = WaitForMultipleObjects(2, either, FALSE, 10000) == WAIT_OBJECT_0;
  }
  FileHolder(const FileHolder&) = delete;
  FileHolder& operator=(const FileHolder&) = delete;
  ~FileHolder() {
    LetGo();
    if (process_ && WaitForSingleObject(process_.get(), 5000) != WAIT_OBJECT_0) {
      TerminateProcess(process_.get(), 1);
    }
  }

  bool Holds() const { return holds_; }
  // Lets go of the file and returns once the program has ended.
  void LetGo() {
    SetEvent(letGo_.get());
    if (process_) WaitForSingleObject(process_.get(), 5000);
  }

 private:
  FileHandle holding_, letGo_, process_;
  bool holds_ = false;
};

std::string OldContent(const std::string& name) { return "installed before: " + name; }

constexpr wchar_t kDiskFull[] = L"Auf dem Datenträger ist nicht genügend Speicherplatz.";

// The system's text for an error code, as the installer words a system error.
std::wstring SystemText(DWORD code) {
  wchar_t text[512] = {};
  DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                code, 0, text, 512, nullptr);
  while (length > 0 &&
         (text[length - 1] == L'\r' || text[length - 1] == L'\n' || text[length - 1] == L' ')) {
    --length;
  }
  return std::wstring(text, length);
}

class LocalFaultRun : public InstallationRunWindow {
 protected:
  void TearDown() override {
    InstallationRunWindow::TearDown();
    std::error_code ignored;
    if (!writable_.empty()) fs::remove_all(writable_, ignored);
  }

  // Moves the target folder to a drive that tools/with-test-drives.sh maps: the installer sees
  // `letter`, the test writes through `writableLetter`. Skips the test where it is not mapped.
  void UseTestDrive(wchar_t letter, wchar_t writableLetter) {
    const std::wstring name = fs::path(Target()).parent_path().filename().wstring();
    const fs::path root{std::wstring{letter, L':', L'\\'}};
    const fs::path writableRoot{std::wstring{writableLetter, L':', L'\\'}};
    if (!FreeBytes(root) || !FreeBytes(writableRoot)) {
      GTEST_SKIP() << "no drive " << char(letter) << ": (tools/with-test-drives.sh maps it as "
                   << "root)";
    }
    writable_ = writableRoot / name;
    fs::create_directories(writable_);
    target_ = root / name;
    ASSERT_TRUE(fs::is_directory(target_))
        << "drive " << char(letter) << ": shows " << char(writableLetter) << ": ";
  }

  // Where the test writes into the target folder.
  fs::path Writable() const { return writable_.empty() ? Target() : writable_; }

  // Every file of the product installed before, in the old version.
  void InstallOldVersion() {
    for (const std::string& name : kInstallNames) WriteBytes(Writable() / name, OldContent(name));
  }

  // Sets the folder field to the target with its final backslash, as the run would, so that
  // the click does not check the free space again.
  void SetFolderWithBackslash() {
    const HWND field = Control(ids::kDirEd);
    const std::wstring folder = TargetText() + L"\\";
    Send(field, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(folder.c_str()));
    Notify(field, EN_CHANGE);
  }

  // The run ended with the stop message, and its log names the file and the reason (the run
  // goes on after a failed file, so other lines may follow).
  void ExpectStopped(const std::string& file, const std::wstring& reason) {
    const HWND box = WaitForDialog(60000);
    ASSERT_NE(box, nullptr) << "no stop message\n" << Diagnosis();
    EXPECT_EQ(DialogText(box), L"Installation interrupted !") << Diagnosis();
    const auto lines = ListLines(Control(ids::kLbox));
    const auto named = std::find(lines.begin(), lines.end(), L"> /" + fs::path(file).wstring());
    ASSERT_TRUE(named != lines.end() && named + 1 != lines.end()) << Diagnosis();
    EXPECT_EQ(named[1], L">   \"" + reason + L"\"") << Diagnosis();
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    WaitForTheRunToEnd();
  }

  // The target folder holds what it held before the run, byte for byte, and nothing else.
  void ExpectFolderAsBefore() {
    EXPECT_EQ(Contents(), before_) << Diagnosis();
    EXPECT_FALSE(installer_->HasExited(0));
  }

  fs::path writable_;
  std::map<std::string, std::string> before_;
};

class StoppingFaultRun;

// Faults that end the run with the stop message, the reason in the log, and the folder as it
// was. Each arranges its fault, records the folder, clicks Installation and says which file the
// log names and why.
struct StoppingFault {
  const char* name;
  void (StoppingFaultRun::*provoke)();
};

class StoppingFaultRun : public LocalFaultRun, public ::testing::WithParamInterface<StoppingFault> {
 public:
  // The drive has room when the folder is checked, and is full before the library has come.
  void FillTheDriveBeforeTheDownload() {
    UseTestDrive(L'T', L'T');
    if (IsSkipped() || HasFatalFailure()) return;
    InstallOldVersion();
    before_ = Contents();
    auto served = ServedFiles();
    served["libeay32.dll"] = PatternBytes(3 * kMiB, 7);
    Serve(served, "plain");
    Start();
    SetFolderWithBackslash();
    ASSERT_TRUE(IsWindowEnabled(Control(ids::kStartBtn))) << "the drive is too small to start";
    filler_.emplace(L"T:\\", served["Veltrano.exe"].size() + kMiB);
    ClickInstallation();
    Expect("libeay32.dll", kDiskFull);
  }

  // The new files arrive, but there is no room left for the dated copy of a large
  // configuration file.
  void FillTheDriveBeforeTheDatedCopies() {
    UseTestDrive(L'T', L'T');
    if (IsSkipped() || HasFatalFailure()) return;
    InstallOldVersion();
    WriteBytes(Writable() / "dialBook.txt", PatternBytes(3 * kMiB, 9));
    before_ = Contents();
    const auto served = ServedFiles();
    std::uint64_t newFiles = 0;
    for (const auto& [name, bytes] : served) newFiles += bytes.size() + 4096;
    Serve(served, "plain");
    Start();
    SetFolderWithBackslash();
    filler_.emplace(L"T:\\", newFiles + kMiB);
    ClickInstallation();
    // The copy's own message, which the copy shows whatever else happens.
    const HWND box = WaitForDialog(60000);
    ASSERT_NE(box, nullptr) << "no message about the copy\n" << Diagnosis();
    const std::wstring text = DialogText(box);
    EXPECT_TRUE(text.starts_with(L"copied ") && text.ends_with(L" <> fsize 3145728"))
        << fs::path(text).string();
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(box); }, 5000));
    Expect("dialBook.txt", L"Die datierte Kopie ist nicht vollständig; die Datei bleibt.");
  }

  // A read-only medium: the folder refuses every change, to any user.
  void InstallIntoAReadOnlyFolder() {
    UseTestDrive(L'R', L'W');
    if (IsSkipped() || HasFatalFailure()) return;
    InstallOldVersion();
    before_ = Contents();
    Serve(ServedFiles(), "plain");
    Start();
    ClickInstallation();
    // What the system says when this program tries to create a file there.
    const FileHandle probe(CreateFileW((Target() / "probe").c_str(), GENERIC_WRITE, 0, nullptr,
                                       CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_FALSE(probe) << "the folder takes new files";
    Expect("Veltrano.exe", SystemText(GetLastError()));
  }

  // The Windows read-only attribute on a configuration file that the run would replace.
  void MarkAConfigurationFileReadOnly() {
    InstallOldVersion();
    readOnly_ = Target() / "dialBook.txt";
    ASSERT_TRUE(SetFileAttributesW(readOnly_.c_str(), FILE_ATTRIBUTE_READONLY));
    before_ = Contents();
    Serve(ServedFiles(), "plain");
    Start();
    ClickInstallation();
    Expect("dialBook.txt", L"Die Datei ist schreibgeschützt.");
  }

 protected:
  void Expect(std::string file, std::wstring reason) {
    failedFile_ = std::move(file);
    reason_ = std::move(reason);
  }

  void TearDown() override {
    filler_.reset();
    if (!readOnly_.empty()) SetFileAttributesW(readOnly_.c_str(), FILE_ATTRIBUTE_NORMAL);
    LocalFaultRun::TearDown();
  }

  std::optional<DriveFiller> filler_;
  fs::path readOnly_;
  std::string failedFile_;
  std::wstring reason_;
};

TEST_P(StoppingFaultRun, SaysWhyAndLeavesTheFolderAsItWas) {
  ASSERT_NO_FATAL_FAILURE((this->*GetParam().provoke)());
  if (IsSkipped()) return;
  ASSERT_NO_FATAL_FAILURE(ExpectStopped(failedFile_, reason_));
  ExpectFolderAsBefore();
  if (!readOnly_.empty()) {
    EXPECT_TRUE(GetFileAttributesW(readOnly_.c_str()) & FILE_ATTRIBUTE_READONLY);
  }
}

const StoppingFault kStoppingFaults[] = {
    {"DriveFullBeforeTheDownload", &StoppingFaultRun::FillTheDriveBeforeTheDownload},
    {"DriveFullBeforeTheDatedCopies", &StoppingFaultRun::FillTheDriveBeforeTheDatedCopies},
    {"ReadOnlyFolder", &StoppingFaultRun::InstallIntoAReadOnlyFolder},
    {"ReadOnlyConfigurationFile", &StoppingFaultRun::MarkAConfigurationFileReadOnly},
};
INSTANTIATE_TEST_SUITE_P(LocalFaults, StoppingFaultRun, ::testing::ValuesIn(kStoppingFaults),
                         [](const auto& info) { return std::string(info.param.name); });

// The folder goes while the active-instance question holds the run before its download.
TEST_F(LocalFaultRun, AFolderDeletedWhileTheRunAsksIsNamedAndNotMadeAgain) {
  InstallOldVersion();
  WriteBytes(Target() / "VELul.txt", "pc1\r\n");
  Serve(ServedFiles(), "plain");
  Start();
  const auto logBefore = ListLines(Control(ids::kLbox));
  ClickInstallation();
  const HWND question = WaitForQuestion();
  ASSERT_NE(question, nullptr) << "no question\n" << Diagnosis();
  fs::remove_all(Target());
  Send(GetDlgItem(question, ask_ids::kNoBtn), BM_CLICK);
  const HWND box = WaitForDialog(30000);
  ASSERT_NE(box, nullptr) << "no message\n" << Diagnosis();
  EXPECT_EQ(DialogText(box), L"Der Zielordner \"" + TargetText() + L"\\\" ist nicht vorhanden.");
  PostMessageW(box, WM_COMMAND, IDOK, 0);
  WaitForTheRunToEnd();
  EXPECT_FALSE(fs::exists(Target()));
  EXPECT_EQ(ListLines(Control(ids::kLbox)), logBefore);
  EXPECT_FALSE(installer_->HasExited(0));
}

class FileHeldByAnotherProgram : public LocalFaultRun {
 protected:
  // Answers the question that names the held file; false when none came.
  void Answer(int button) {
    const HWND question = WaitForQuestion();
    ASSERT_NE(question, nullptr) << "no question\n" << Diagnosis();
    EXPECT_EQ(Text(question), L"File in use");
    const auto asked = ListLines(GetDlgItem(question, ask_ids::kLbox));
    ASSERT_FALSE(asked.empty());
    EXPECT_NE(asked[0].find(L"dialBook.txt"), std::wstring::npos) << fs::path(asked[0]).string();
    if (holder_ && button == ask_ids::kOkBtn) holder_->LetGo();
    Send(GetDlgItem(question, button), BM_CLICK);
  }

  void ExpectInstalled(const std::map<std::string, std::string>& served) {
    ASSERT_TRUE(installer_->HasExited(60000)) << "the window did not close after the launch\n"
                                              << Diagnosis();
    for (const std::string& name : kInstallNames) {
      const std::string expected = IsSideTool(name) ? OldContent(name) : served.at(name);
      EXPECT_TRUE(ReadBytes(Target() / name) == expected) << name;
    }
    EXPECT_EQ(ReadBytes(Target() / DatedCopy("dialBook")), OldContent("dialBook.txt"));
    for (const std::string& name : TargetNames()) {
      EXPECT_FALSE(name.ends_with(".staged") || name.ends_with(".old")) << name << " left behind";
    }
  }

  std::optional<FileHolder> holder_;
};

TEST_F(FileHeldByAnotherProgram, CancelLeavesTheFolderAndRetryAfterItLetsGoInstalls) {
  InstallOldVersion();
  before_ = Contents();
  const auto served = ServedFiles();
  Serve(served, "plain");
  holder_.emplace(Target() / "dialBook.txt");
  ASSERT_TRUE(holder_->Holds());
  Start();
  ClickInstallation();
  ASSERT_NO_FATAL_FAILURE(Answer(ask_ids::kNoBtn));
  WaitForTheRunToEnd();
  holder_->LetGo();
  ExpectFolderAsBefore();
  EXPECT_TRUE(IsWindowEnabled(Control(ids::kStartBtn)));

  holder_.emplace(Target() / "dialBook.txt");
  ASSERT_TRUE(holder_->Holds());
  ClickInstallation();
  ASSERT_NO_FATAL_FAILURE(Answer(ask_ids::kOkBtn));
  ExpectInstalled(served);
}

// The program takes the file while the release is arriving, after the run's first look: the run
// asks again before it replaces anything, and cancelling then leaves no staged file.
TEST_F(FileHeldByAnotherProgram, TakenDuringTheDownloadTheRunAsksBeforeReplacing) {
  InstallOldVersion();
  before_ = Contents();
  Serve(ServedFiles(kMiB), "throttle");
  Start();
  ClickInstallation();
  ASSERT_TRUE(WaitUntil(
      [&] { return Text(Control(ids::kProgressText)).starts_with(L"1/10 Veltrano.exe"); }, 20000))
      << Diagnosis();
  holder_.emplace(Target() / "dialBook.txt");
  ASSERT_TRUE(holder_->Holds());
  ASSERT_NO_FATAL_FAILURE(Answer(ask_ids::kNoBtn));
  WaitForTheRunToEnd();
  holder_->LetGo();
  ExpectFolderAsBefore();
}

// A damaged list of several megabytes: only its first MiB is read, so the question comes at once
// (its count is that of the four-byte lines in that MiB) and the window answers.
TEST_F(LocalFaultRun, OnlyTheStartOfAHugeListOfActiveInstancesIsRead) {
  InstallOldVersion();
  std::string list;
  while (list.size() < 8 * kMiB) list += "pc\r\n";
  WriteBytes(Target() / "VELul.txt", list);
  const auto served = ServedFiles();
  Serve(served, "plain");
  Start();
  ClickInstallation();
  const HWND question = WaitForQuestion(nullptr, 10000);
  ASSERT_NE(question, nullptr) << "no question within 10 s\n" << Diagnosis();
  EXPECT_EQ(Text(question), std::to_wstring(kMiB / 4) + L"x active");
  DWORD_PTR result = 0;
  EXPECT_NE(SendMessageTimeoutW(window_, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 1000, &result), 0)
      << "the window does not answer";
  Send(GetDlgItem(question, ask_ids::kNoBtn), BM_CLICK);
  ASSERT_TRUE(installer_->HasExited(60000)) << "the window did not close after the launch\n"
                                            << Diagnosis();
  EXPECT_FALSE(fs::exists(Target() / "VELul.txt"));
  EXPECT_TRUE(ReadBytes(Target() / "Veltrano.exe") == served.at("Veltrano.exe"));
}

}  // namespace
}  // namespace vi::ui
