// Installations through the real window: a copy of the installer with its settings beside it
// fetches from the local FTP test server into a scratch folder and starts the stand-in product;
// with a throttled server, the window stays responsive, shows progress, and stops on closing.

#include <gtest/gtest.h>
#include <windows.h>
// commctrl.h needs windows.h first
#include <commctrl.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/control_ids.h"
#include "platform/file_digest.h"
#include "ui/installer_process.h"
#include "ui/scratch_folders.h"
#include "ui/window_driver.h"

namespace vi::ui {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::wstring>;

const fs::path kServerDir = VI_FTP_SERVER_DIR;
const fs::path kStandInProduct = VI_STAND_IN_PRODUCT;

const std::string kNames[] = {
    "Veltrano.exe", "libeay32.dll", "ssleay32.dll", "runArgs.txt",  "dialBook.txt",
    "paneSet.txt",  "StampSet.exe", "BlankOut.exe", "Sentinel.exe", "Sentinel_uninstall.exe"};
const std::string kConfigBases[] = {"runArgs", "dialBook", "paneSet"};

constexpr int kGerman = 0;
constexpr int kEnglish = 2;

bool IsSideTool(const std::string& name) {
  return name == "StampSet.exe" || name == "BlankOut.exe" || name == "Sentinel.exe" ||
         name == "Sentinel_uninstall.exe";
}

std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void WriteBytes(const fs::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out.good()) throw std::runtime_error("cannot write a test file");
}

// Bytes that differ from file to file and from position to position.
std::string PatternBytes(std::size_t size, unsigned seed) {
  std::string bytes(size, '\0');
  std::uint32_t state = seed * 2654435761u + 1;
  for (char& byte : bytes) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    byte = static_cast<char>(state);
  }
  return bytes;
}

std::string Sha256(const std::string& bytes, const fs::path& scratch) {
  WriteBytes(scratch, bytes);
  const std::optional<std::string> digest = Sha256OfFile(scratch.u16string());
  fs::remove(scratch);
  if (!digest) throw std::runtime_error("cannot compute a digest");
  return *digest;
}

bool WaitUntil(const std::function<bool()>& condition, DWORD milliseconds) {
  const ULONGLONG deadline = GetTickCount64() + milliseconds;
  while (!condition()) {
    if (GetTickCount64() >= deadline) return false;
    Sleep(20);
  }
  return true;
}

std::wstring Lower(std::wstring text) {
  for (wchar_t& c : text) c = static_cast<wchar_t>(towlower(c));
  return text;
}

struct DialogSearch {
  DWORD processId;
  HWND found;
};

BOOL CALLBACK MatchDialog(HWND window, LPARAM context) {
  auto& search = *reinterpret_cast<DialogSearch*>(context);
  DWORD processId = 0;
  GetWindowThreadProcessId(window, &processId);
  wchar_t className[64] = {};
  GetClassNameW(window, className, 64);
  if (processId == search.processId && IsWindowVisible(window) &&
      std::wstring(className) == L"#32770") {
    search.found = window;
    return FALSE;
  }
  return TRUE;
}

// The text of a message box: the texts of its static controls joined.
std::wstring DialogText(HWND dialog) {
  std::wstring text;
  for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    wchar_t className[64] = {};
    GetClassNameW(child, className, 64);
    if (std::wstring(className) == L"Static") text += Text(child);
  }
  return text;
}

class InstallationRunWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    std::ifstream portFile(kServerDir / "port");
    ASSERT_TRUE(portFile >> port_) << "the FTP test server is not running (CTest fixture "
                                      "ftp_server)";
    base_ = TemporaryFolderName(L"vi-run-");
    fs::create_directories(base_ / "program");
    fs::create_directories(base_ / "target");
    fs::copy_file(ProgramBesideThisOne(L"VeltranoInst.exe"),
                  base_ / "program" / "VeltranoInst.exe");
  }

  void TearDown() override {
    installer_.reset();
    std::error_code ignored;
    fs::remove_all(base_, ignored);
    if (!home_.empty()) fs::remove_all(home_, ignored);
  }

  fs::path Target() const { return base_ / "target"; }
  std::wstring TargetText() const { return Target().wstring(); }

  // Serves `files` to a user of the given fault and writes the installer's settings for it,
  // with the digests of the served product and libraries.
  void Serve(const std::map<std::string, std::string>& files, const std::string& fault) {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string user = fault + "-ui-" + test->name();
    home_ = kServerDir / "root" / user;
    fs::remove_all(home_);
    fs::create_directories(home_);
    for (const auto& [name, bytes] : files) WriteBytes(home_ / name, bytes);
    std::string ini = "[Server]\r\nFtpHost=127.0.0.1\r\nFtpPort=" + std::to_string(port_) +
                      "\r\nFtpUser=" + user +
                      "\r\nFtpPassword=" VI_FTP_TEST_PASSWORD "\r\n[Sha256]\r\n";
    for (const char* name : {"Veltrano.exe", "libeay32.dll", "ssleay32.dll"}) {
      ini += std::string(name) + "=" + Sha256(files.at(name), base_ / "digest") + "\r\n";
    }
    WriteBytes(base_ / "program" / "VeltranoInst.ini", ini);
  }

  // Starts the installer, waits for its first activation, and sets the folder field.
  void Start() {
    installer_.emplace((base_ / "program" / "VeltranoInst.exe").wstring(),
                       (base_ / "program").wstring(),
                       std::map<std::wstring, std::wstring>{{L"VI_STAND_IN_QUIT", L"1"}});
    window_ = installer_->WaitForWindow(30000);
    ASSERT_NE(window_, nullptr) << "no installer window appeared";
    ASSERT_TRUE(WaitUntil([&] { return !ListLines(Control(ids::kLbox)).empty(); }, 10000));
    SelectLanguage(kEnglish);
    const HWND field = Control(ids::kDirEd);
    Send(field, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(TargetText().c_str()));
    Notify(field, EN_CHANGE);
    ASSERT_TRUE(IsWindowEnabled(Control(ids::kStartBtn)));
  }

  void SelectLanguage(int position) {
    const HWND langbox = Control(ids::kLangbox);
    Send(langbox, CB_SETCURSEL, position);
    Notify(langbox, CBN_SELCHANGE);
  }

  void ClickInstallation() { PostMessageW(Control(ids::kStartBtn), BM_CLICK, 0, 0); }

  HWND Control(int id) const { return GetDlgItem(window_, id); }

  // A dialog box of the installer, waited for at most `milliseconds`.
  HWND WaitForDialog(DWORD milliseconds) {
    DialogSearch search{installer_->ProcessId(), nullptr};
    WaitUntil(
        [&] {
          EnumWindows(&MatchDialog, reinterpret_cast<LPARAM>(&search));
          return search.found != nullptr;
        },
        milliseconds);
    return search.found;
  }

  // What the window shows, for a failure message: its log and any open dialog's text.
  std::string Diagnosis() {
    std::wstring text = L"log:";
    for (const std::wstring& line : ListLines(Control(ids::kLbox))) text += L"\n  " + line;
    if (const HWND dialog = WaitForDialog(0)) text += L"\ndialog: " + DialogText(dialog);
    text += L"\nstatus: " + Text(Control(ids::kProgressText)) + L"\nfolder:";
    std::string names;
    for (const std::string& name : TargetNames()) names += " " + name;
    return fs::path(text).string() + names;
  }

  std::vector<std::string> TargetNames() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(Target())) {
      names.push_back(entry.path().filename().string());
    }
    return names;
  }

  std::string DatedCopy(const std::string& base) const {
    for (const std::string& name : TargetNames()) {
      // "<base> yymmdd-hhnnss.txt"
      if (name.size() == base.size() + 18 && name.starts_with(base + " ") &&
          name.ends_with(".txt")) {
        return name;
      }
    }
    return "";
  }

  void ExpectProductStartedInTarget() {
    std::istringstream note(ReadBytes(Target() / "started.txt"));
    std::string directory, program;
    std::getline(note, directory);
    std::getline(note, program);
    if (directory.ends_with('\r')) directory.pop_back();
    if (program.ends_with('\r')) program.pop_back();
    const std::wstring target = Lower(TargetText());
    EXPECT_EQ(Lower(fs::path(directory).wstring()), target) << "working directory";
    EXPECT_EQ(Lower(fs::path(program).wstring()), target + L"\\veltrano.exe") << "program";
  }

  unsigned port_ = 0;
  fs::path base_, home_;
  std::optional<InstallerProcess> installer_;
  HWND window_{};
};

std::map<std::string, std::string> ServedFiles(std::size_t productSize = 0) {
  std::map<std::string, std::string> files;
  unsigned seed = 3;
  for (const std::string& name : kNames) files[name] = PatternBytes(20000 + 977 * seed, ++seed);
  files["Veltrano.exe"] =
      productSize == 0 ? ReadBytes(kStandInProduct) : PatternBytes(productSize, 1);
  return files;
}

std::string OldContent(const std::string& name) { return "installed before: " + name; }

TEST_F(InstallationRunWindow, FirstInstallationStartsTheProductInTheFolder) {
  const auto served = ServedFiles();
  ASSERT_FALSE(served.at("Veltrano.exe").empty()) << "no stand-in product";
  Serve(served, "plain");
  Start();
  ClickInstallation();
  ASSERT_TRUE(installer_->HasExited(60000)) << "the window did not close after the launch\n"
                                            << Diagnosis();
  ASSERT_TRUE(WaitUntil([&] { return fs::exists(Target() / "started.txt"); }, 10000));
  for (const std::string& name : kNames) {
    EXPECT_TRUE(ReadBytes(Target() / name) == served.at(name)) << name << " differs";
  }
  EXPECT_EQ(TargetNames().size(), std::size(kNames) + 1) << "only the files and the start note";
  ExpectProductStartedInTarget();
}

TEST_F(InstallationRunWindow, RepeatedInstallationKeepsDatedCopiesAndTheSideTools) {
  const auto served = ServedFiles();
  Serve(served, "plain");
  for (const std::string& name : kNames) WriteBytes(Target() / name, OldContent(name));
  Start();
  ClickInstallation();
  ASSERT_TRUE(installer_->HasExited(60000)) << "the window did not close after the launch\n"
                                            << Diagnosis();
  ASSERT_TRUE(WaitUntil([&] { return fs::exists(Target() / "started.txt"); }, 10000));
  for (const std::string& name : kNames) {
    const std::string expected = IsSideTool(name) ? OldContent(name) : served.at(name);
    EXPECT_TRUE(ReadBytes(Target() / name) == expected) << name;
  }
  for (const std::string& base : kConfigBases) {
    const std::string copy = DatedCopy(base);
    ASSERT_FALSE(copy.empty()) << "no dated copy of " << base;
    EXPECT_EQ(ReadBytes(Target() / copy), OldContent(base + ".txt"));
  }
  ExpectProductStartedInTarget();
}

TEST_F(InstallationRunWindow, UnusableSettingsAreNamedAndNothingIsTouched) {
  WriteBytes(base_ / "program" / "VeltranoInst.ini",
             "[Server]\r\nFtpUser=files\r\nFtpPassword=x\r\n");
  Start();
  const Lines before = ListLines(Control(ids::kLbox));
  ClickInstallation();
  const HWND box = WaitForDialog(10000);
  ASSERT_NE(box, nullptr) << "no message";
  EXPECT_EQ(DialogText(box), L"Installationseinstellungen: [Server] FtpHost fehlt.");
  PostMessageW(box, WM_COMMAND, IDOK, 0);
  ASSERT_TRUE(WaitUntil([&] { return !IsWindow(box); }, 5000));
  EXPECT_EQ(Text(Control(ids::kDirEd)), TargetText()) << "no backslash appended";
  EXPECT_EQ(ListLines(Control(ids::kLbox)), before);
  EXPECT_TRUE(TargetNames().empty());
  EXPECT_TRUE(IsWindowEnabled(Control(ids::kStartBtn)));
  EXPECT_TRUE(IsWindowEnabled(Control(ids::kDirEd)));
}

TEST_F(InstallationRunWindow, AStoppedRunHandsTheControlsBack) {
  auto served = ServedFiles();
  served.erase("paneSet.txt");
  Serve(served, "plain");
  Start();
  ClickInstallation();
  const HWND box = WaitForDialog(30000);
  ASSERT_NE(box, nullptr) << "no stop message\n" << Diagnosis();
  EXPECT_EQ(DialogText(box), L"Installation interrupted !");
  PostMessageW(box, WM_COMMAND, IDOK, 0);
  ASSERT_TRUE(WaitUntil([&] { return !IsWindow(box); }, 5000));
  // The run has ended once the window has handed the folder field back.
  ASSERT_TRUE(WaitUntil([&] { return IsWindowEnabled(Control(ids::kDirEd)); }, 5000));
  Send(window_, WM_NULL);  // and has finished with that
  EXPECT_TRUE(IsWindowEnabled(Control(ids::kSuchpathBtn)));
  EXPECT_FALSE(IsWindowEnabled(Control(ids::kStartBtn)));
  for (int id : {ids::kProgressBar, ids::kProgressText, ids::kActivityIndicator1}) {
    EXPECT_FALSE(IsShown(Control(id))) << "control " << id << " still shown";
  }
  const Lines lines = ListLines(Control(ids::kLbox));
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[lines.size() - 2], L"> /paneSet.txt");
  EXPECT_TRUE(lines.back().starts_with(L">   \"")) << "reason line";
  EXPECT_FALSE(installer_->HasExited(0));
}

TEST_F(InstallationRunWindow, AnErrorThatBreaksTheRunOffShowsInTheErrorBox) {
  Serve(ServedFiles(), "plain");
  fs::remove_all(home_);  // the server refuses a user without a home
  Start();
  const Lines before = ListLines(Control(ids::kLbox));
  ClickInstallation();
  const HWND box = WaitForDialog(30000);
  ASSERT_NE(box, nullptr) << "no error box";
  EXPECT_TRUE(DialogText(box).starts_with(L"Anmeldung am FTP-Server abgelehnt"))
      << fs::path(DialogText(box)).string();
  PostMessageW(box, WM_COMMAND, IDOK, 0);
  ASSERT_TRUE(WaitUntil([&] { return !IsWindow(box); }, 5000));
  EXPECT_TRUE(IsWindowEnabled(Control(ids::kDirEd)));
  EXPECT_FALSE(IsWindowEnabled(Control(ids::kStartBtn)));
  EXPECT_FALSE(IsShown(Control(ids::kActivityIndicator1)));
  EXPECT_EQ(ListLines(Control(ids::kLbox)), before);
  EXPECT_FALSE(installer_->HasExited(0));
}

// A product of 3 MiB from the throttled server (256 KiB/s) takes about twelve seconds.
constexpr std::size_t kSlowProductSize = 3 << 20;

class SlowInstallation : public InstallationRunWindow {
 protected:
  // Starts an installation over an older one and waits until the product is arriving.
  void StartSlowRun() {
    Serve(ServedFiles(kSlowProductSize), "throttle");
    for (const std::string& name : kNames) WriteBytes(Target() / name, OldContent(name));
    Start();
    ClickInstallation();
    ASSERT_TRUE(WaitUntil([&] { return ProgressPosition() > 0; }, 20000))
        << "the progress bar did not move";
  }

  int ProgressPosition() { return static_cast<int>(Send(Control(ids::kProgressBar), PBM_GETPOS)); }

  // Closes the window and answers the question whether to stop with the given button.
  void CloseAndAnswer(int button,
                      const wchar_t* question = L"The installation is still running. Stop it?") {
    PostMessageW(window_, WM_CLOSE, 0, 0);
    const HWND box = WaitForDialog(10000);
    ASSERT_NE(box, nullptr) << "no question whether to stop";
    EXPECT_EQ(DialogText(box), question);
    PostMessageW(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(box, button)));
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(box); }, 5000));
  }
};

TEST_F(SlowInstallation, TheWindowAnswersAndShowsProgressDuringADownload) {
  ASSERT_NO_FATAL_FAILURE(StartSlowRun());
  const std::wstring destination = L"> to " + TargetText() + L"\\";
  const Lines lines = ListLines(Control(ids::kLbox));
  EXPECT_NE(std::find(lines.begin(), lines.end(), destination), lines.end())
      << "no destination line while the run works";
  EXPECT_EQ(Text(Control(ids::kProgressText)), L"1/10 Veltrano.exe");
  EXPECT_TRUE(IsShown(Control(ids::kProgressBar)));
  for (int id : {ids::kDirEd, ids::kSuchpathBtn, ids::kStartBtn}) {
    EXPECT_FALSE(IsWindowEnabled(Control(id))) << "control " << id << " takes input";
  }
  EXPECT_TRUE(IsWindowEnabled(Control(ids::kLangbox)));
  EXPECT_TRUE(IsShown(Control(ids::kActivityIndicator1)));
  const HWND list = Control(ids::kLbox);
  Send(list, LB_SETCURSEL, 0);  // a folder line
  Notify(list, LBN_SELCHANGE);
  EXPECT_EQ(Text(Control(ids::kDirEd)), TargetText() + L"\\") << "a list click took effect";

  const int first = ProgressPosition();
  LARGE_INTEGER frequency{}, before{}, after{};
  QueryPerformanceFrequency(&frequency);
  double slowest = 0;
  for (int sample = 0; sample < 60; ++sample) {
    DWORD_PTR result = 0;
    QueryPerformanceCounter(&before);
    const bool answered =
        SendMessageTimeoutW(window_, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 100, &result) != 0;
    QueryPerformanceCounter(&after);
    const double ms = 1000.0 * (after.QuadPart - before.QuadPart) / frequency.QuadPart;
    ASSERT_TRUE(answered) << "sample " << sample << " not answered within 100 ms";
    slowest = std::max(slowest, ms);
    Sleep(50);
  }
  EXPECT_LT(slowest, 100.0);
  EXPECT_GT(ProgressPosition(), first) << "the progress bar did not rise";
  EXPECT_EQ(Text(Control(ids::kProgressText)), L"1/10 Veltrano.exe") << "the run ended early";
  CloseAndAnswer(IDYES);
  EXPECT_TRUE(installer_->HasExited(10000));
}

TEST_F(SlowInstallation, StoppingOnCloseKeepsTheInstalledFiles) {
  ASSERT_NO_FATAL_FAILURE(StartSlowRun());
  // The language box takes input during the run, and the question follows it.
  SelectLanguage(kGerman);
  const wchar_t* question = L"Die Installation l\u00E4uft noch. Soll sie abgebrochen werden?";
  CloseAndAnswer(IDNO, question);
  const int position = ProgressPosition();
  EXPECT_TRUE(WaitUntil([&] { return ProgressPosition() > position; }, 5000))
      << "declining did not go on";
  ASSERT_FALSE(installer_->HasExited(0));

  CloseAndAnswer(IDYES, question);
  ASSERT_TRUE(installer_->HasExited(10000)) << "the window did not close";
  for (const std::string& name : kNames) {
    EXPECT_EQ(ReadBytes(Target() / name), OldContent(name)) << name << " changed";
  }
  for (const std::string& name : TargetNames()) {
    EXPECT_FALSE(name.ends_with(".download")) << name << " left behind";
  }
  EXPECT_EQ(TargetNames().size(), std::size(kNames));
}

}  // namespace
}  // namespace vi::ui
