// The real installer started from a script: the command line's switches, its exit codes, the log
// of its run, and one installer at a time.

#include <gtest/gtest.h>
#include <windows.h>
// commctrl.h and shlobj.h need windows.h first
#include <commctrl.h>
#include <shlobj.h>

#include <filesystem>
#include <optional>
#include <string>

#include "app/installer/control_ids.h"
#include "ui/installation_run_window.h"
#include "ui/process_windows.h"
#include "ui/shell_links.h"
#include "ui/window_driver.h"

namespace vi::ui {
namespace {

namespace fs = std::filesystem;

std::wstring Quoted(const fs::path& path) { return L"\"" + path.wstring() + L"\""; }

// Visible top-level windows of the process, of the class when one is given.
int VisibleWindows(DWORD processId, const wchar_t* className = nullptr) {
  struct Search {
    DWORD processId;
    const wchar_t* className;
    int count = 0;
  } search{processId, className};
  EnumWindows(
      [](HWND window, LPARAM context) WINAPI -> BOOL {
        auto& s = *reinterpret_cast<Search*>(context);
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        wchar_t name[64] = {};
        GetClassNameW(window, name, 64);
        const bool classMatches = s.className == nullptr || std::wstring(name) == s.className;
        if ((s.processId == 0 || owner == s.processId) && classMatches && IsWindowVisible(window))
          ++s.count;
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.count;
}

class CommandLineRun : public InstallationRunWindow {
 protected:
  void SetUp() override {
    InstallationRunWindow::SetUp();
    const std::optional<std::wstring> desktop = ShellFolderValue(L"Desktop");
    ASSERT_TRUE(desktop) << "this system names no desktop folder";
    link_ = *desktop + L"\\Veltrano.lnk";
    DeleteFileW(link_.c_str());
  }
  void TearDown() override {
    InstallationRunWindow::TearDown();
    DeleteFileW(link_.c_str());
  }

  // Starts the installer with the arguments, without waiting for anything.
  void Launch(const std::wstring& arguments,
              std::map<std::wstring, std::wstring> environment = {}) {
    environment[L"VI_STAND_IN_QUIT"] = L"1";
    installer_.emplace((base_ / "program" / "VeltranoInst.exe").wstring(),
                       (base_ / "program").wstring(), environment, arguments);
  }

  // An unattended installation into the target folder with its log in LogFile().
  std::wstring Unattended(const wchar_t* mode) {
    return std::wstring(mode) + L" /DIR=" + Quoted(Target()) + L" /NORUN /LOG=" + Quoted(LogFile());
  }

  // The exit code, while no window of the installer may show; nothing when it runs on.
  std::optional<DWORD> ExitCodeWithoutAWindow(DWORD milliseconds) {
    const ULONGLONG deadline = GetTickCount64() + milliseconds;
    while (!installer_->HasExited(20)) {
      if (VisibleWindows(installer_->ProcessId()) > 0) {
        ADD_FAILURE() << "a window of the installer showed";
        break;
      }
      if (GetTickCount64() >= deadline) return std::nullopt;
    }
    return installer_->ExitCode(10000);
  }

  fs::path LogFile() const { return base_ / "run.log"; }
  std::string Log() const { return ReadBytes(LogFile()); }
  bool LinkExists() const { return FileExists(link_); }
  std::string DestinationLine() const { return "> to " + Target().string() + "\\"; }

  std::wstring link_;
};

TEST_F(CommandLineRun, VerySilentInstallsEverythingWithoutAWindow) {
  Serve(ServedFiles(), "plain");
  const fs::path folder = Target() / "new folder" / "Veltrano";
  Launch(L"/VERYSILENT /DIR=" + Quoted(folder) + L" /NORUN /LOG=" + Quoted(LogFile()));
  EXPECT_EQ(ExitCodeWithoutAWindow(60000), 0u) << Log();
  for (const std::string& name : kInstallNames) {
    EXPECT_TRUE(fs::exists(folder / name)) << name << "\n" << Log();
  }
  EXPECT_FALSE(fs::exists(folder / "started.txt")) << "/NORUN started the product";
  EXPECT_TRUE(LinkExists()) << "the desktop box is ticked unless /NOICONS";
  const std::string log = Log();
  EXPECT_NE(log.find("> to " + folder.string() + "\\"), std::string::npos) << log;
  EXPECT_NE(log.find("Command line: "), std::string::npos) << log;
  EXPECT_NE(log.find("Settings: "), std::string::npos) << log;
  EXPECT_NE(log.find("(exit code 0)"), std::string::npos) << log;
  EXPECT_EQ(log.find(VI_FTP_TEST_PASSWORD), std::string::npos) << "the password is in the log";
}

TEST_F(CommandLineRun, SilentShowsTheRunAndFinishesWithoutInput) {
  Serve(ServedFiles(), "plain");
  Launch(Unattended(L"/SILENT") + L" /NOICONS");
  window_ = installer_->WaitForWindow(30000);
  ASSERT_NE(window_, nullptr) << "no window showed";
  EXPECT_EQ(installer_->ExitCode(60000), 0u) << Log();
  for (const std::string& name : kInstallNames) EXPECT_TRUE(fs::exists(Target() / name)) << name;
  EXPECT_FALSE(LinkExists()) << "/NOICONS made a shortcut";
  EXPECT_NE(Log().find(DestinationLine()), std::string::npos) << Log();
}

TEST_F(CommandLineRun, AFailedUnattendedRunOnlyLogsItsStopMessage) {
  auto served = ServedFiles();
  served.erase("paneSet.txt");
  Serve(served, "plain");
  Launch(Unattended(L"/VERYSILENT") + L" /LANG=fr");
  EXPECT_EQ(ExitCodeWithoutAWindow(60000), 1u) << Log();
  const std::string log = Log();
  EXPECT_NE(log.find("> /paneSet.txt\r\n"), std::string::npos) << log;
  EXPECT_NE(log.find("Message (not shown): Installation ARRET\xC3\x89\x45 !"), std::string::npos)
      << log;
  EXPECT_NE(log.find("(exit code 1)"), std::string::npos) << log;
}

TEST_F(CommandLineRun, ActiveInstancesLeaveEverythingAsItWas) {
  Serve(ServedFiles(), "plain");
  WriteBytes(Target() / "VELul.txt", "office-pc\r\nlaptop\r\n");
  Launch(Unattended(L"/VERYSILENT"));
  EXPECT_EQ(ExitCodeWithoutAWindow(30000), 4u) << Log();
  EXPECT_EQ(TargetNames(), std::vector<std::string>{"VELul.txt"});
  EXPECT_EQ(ReadBytes(Target() / "VELul.txt"), "office-pc\r\nlaptop\r\n");
  EXPECT_FALSE(LinkExists());
  EXPECT_NE(Log().find("lists 2 active instance(s)"), std::string::npos) << Log();
}

TEST_F(CommandLineRun, TheLogGoesToTheTemporaryFolderAndKeepsThePreviousOne) {
  Serve(ServedFiles(), "plain");
  WriteBytes(Target() / "VELul.txt", "office-pc\r\n");
  const fs::path temp = base_ / "temp";
  fs::create_directories(temp);
  for (int run = 1; run <= 2; ++run) {
    Launch(L"/VERYSILENT /NORUN /DIR=" + Quoted(Target()),
           {{L"TEMP", temp.wstring()}, {L"TMP", temp.wstring()}});
    ASSERT_EQ(ExitCodeWithoutAWindow(30000), 4u) << "run " << run;
  }
  const std::string log = ReadBytes(temp / "VeltranoInst.log");
  const std::string previous = ReadBytes(temp / "VeltranoInst.1.log");
  EXPECT_TRUE(log.starts_with("\xEF\xBB\xBF")) << "UTF-8";
  EXPECT_NE(log.find("(exit code 4)"), std::string::npos) << log;
  EXPECT_NE(previous.find("(exit code 4)"), std::string::npos) << previous;
}

TEST_F(CommandLineRun, ABadCommandLineTouchesNothing) {
  Serve(ServedFiles(), "plain");
  for (const wchar_t* bad : {L"/BOGUS", L"/DIR=", L"/LANG=it", L"/NORUN=yes", L"/DIR"}) {
    SCOPED_TRACE(fs::path(bad).string());
    Launch(L"/VERYSILENT /NORUN " + std::wstring(bad));
    EXPECT_EQ(ExitCodeWithoutAWindow(30000), 2u);
    EXPECT_TRUE(TargetNames().empty());
  }
}

TEST_F(CommandLineRun, AProductThatCannotBeStartedEndsWithItsOwnCode) {
  Serve(ServedFiles(4096), "plain");  // listed and genuine, but no program
  Launch(L"/VERYSILENT /NOICONS /DIR=" + Quoted(Target()) + L" /LOG=" + Quoted(LogFile()));
  EXPECT_EQ(ExitCodeWithoutAWindow(60000), 6u) << Log();
  for (const std::string& name : kInstallNames) EXPECT_TRUE(fs::exists(Target() / name)) << name;
  EXPECT_NE(Log().find("failed Exec: "), std::string::npos) << Log();
  EXPECT_NE(Log().find("(exit code 6)"), std::string::npos) << Log();
}

TEST_F(CommandLineRun, ALogNamingAFolderIsABadCommandLine) {
  Serve(ServedFiles(), "plain");
  const fs::path folder = base_ / "logs";
  fs::create_directories(folder);
  WriteBytes(folder / "kept.txt", "kept");
  Launch(L"/VERYSILENT /NORUN /DIR=" + Quoted(Target()) + L" /LOG=" + Quoted(folder));
  EXPECT_EQ(ExitCodeWithoutAWindow(30000), 2u);
  EXPECT_TRUE(fs::is_directory(folder));
  EXPECT_EQ(ReadBytes(folder / "kept.txt"), "kept");
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
  EXPECT_FALSE(fs::exists(base_ / "logs.1"));
  EXPECT_TRUE(TargetNames().empty());
}

// A lock that cannot be taken is no proof that no other installer runs.
TEST_F(CommandLineRun, ALockThatCannotBeTakenIsReportedNotIgnored) {
  Serve(ServedFiles(), "plain");
  wchar_t local[MAX_PATH] = {};
  ASSERT_EQ(SHGetFolderPathW(nullptr, CSIDL_LOCAL_APPDATA | CSIDL_FLAG_CREATE, nullptr, 0, local),
            S_OK);
  const fs::path lock = fs::path(local) / "VeltranoInst.lock";
  fs::remove(lock);
  fs::create_directories(lock);  // where the lock file belongs
  Launch(Unattended(L"/VERYSILENT"));
  const std::optional<DWORD> code = ExitCodeWithoutAWindow(30000);
  fs::remove(lock);
  EXPECT_EQ(code, 1u);
  EXPECT_TRUE(TargetNames().empty());
}

struct UsageCase {
  const wchar_t* arguments;
  const wchar_t* shown;  // a part of the message box's text
  DWORD exitCode;
};

TEST_F(CommandLineRun, TheWindowNamesARejectedSwitchOrListsTheSwitches) {
  for (const UsageCase& usage : {UsageCase{L"/QUIET", L"Unknown switch or bad value: /QUIET", 2},
                                 UsageCase{L"/LANG=de -dir", L"ungültiger Wert: -dir", 2},
                                 UsageCase{L"/? /LANG=fr", L"/VERYSILENT\tinstaller sans", 0},
                                 UsageCase{L"/HELP /LANG=en", L"5 another installer", 0}}) {
    SCOPED_TRACE(fs::path(usage.arguments).string());
    Launch(usage.arguments);
    const HWND box = WaitForDialog(30000);
    ASSERT_NE(box, nullptr) << "no message box";
    EXPECT_NE(DialogText(box).find(usage.shown), std::wstring::npos)
        << fs::path(DialogText(box)).string();
    EXPECT_EQ(VisibleWindows(installer_->ProcessId(), ids::kInstallFormClass), 0);
    CloseMessageBox(box);
    EXPECT_EQ(installer_->ExitCode(10000), usage.exitCode);
  }
}

TEST_F(CommandLineRun, ASecondStartLeavesTheFirstInstallerAlone) {
  Serve(ServedFiles(), "plain");
  Start();
  InstallerProcess second((base_ / "program" / "VeltranoInst.exe").wstring(),
                          (base_ / "program").wstring(), {},
                          L"/VERYSILENT /NORUN /DIR=" + Quoted(Target()));
  EXPECT_EQ(second.ExitCode(30000), 5u);
  EXPECT_EQ(VisibleWindows(0, ids::kInstallFormClass), 1);
  EXPECT_TRUE(TargetNames().empty()) << "the second start touched the folder";
  EXPECT_TRUE(IsWindow(window_));
}

TEST_F(CommandLineRun, ClosingDuringASilentRunCancelsIt) {
  Serve(ServedFiles(3 << 20), "throttle");  // about twelve seconds for the product
  Launch(Unattended(L"/SILENT"));
  window_ = installer_->WaitForWindow(30000);
  ASSERT_NE(window_, nullptr) << "no window showed";
  const HWND bar = Control(ids::kProgressBar);
  ASSERT_TRUE(WaitUntil([&] { return Send(bar, PBM_GETPOS) > 0; }, 20000)) << Log();
  PostMessageW(window_, WM_CLOSE, 0, 0);
  EXPECT_EQ(installer_->ExitCode(20000), 3u) << "no question may hold the close up\n" << Log();
  EXPECT_FALSE(fs::exists(Target() / "Veltrano.exe"));
  EXPECT_NE(Log().find("(exit code 3)"), std::string::npos) << Log();
}

// An update ended from outside at several moments; the next start, with the server out of reach,
// puts the folder back to the release it held, with nothing of the installer's left.
TEST_F(CommandLineRun, AKilledUpdateIsPutBackByTheNextStartWithoutTheServer) {
  std::map<std::string, std::string> oldRelease;
  for (const std::string& name : kInstallNames) oldRelease[name] = "old " + name;
  // A large configuration file: its dated copy keeps the run busy with its journal written.
  oldRelease["dialBook.txt"] = std::string(64 << 20, 'd');
  Serve(ServedFiles(2 << 20), "throttle");
  const auto isOurs = [](const fs::path& file) {
    const std::wstring name = file.filename().wstring();
    return name == L"VeltranoInst.journal" || name.starts_with(L"~vi");
  };
  const struct {
    const char* moment;
    std::function<bool(const fs::path&)> reached;
  } kMoments[] = {
      {"during the download", [&](const fs::path& file) { return isOurs(file); }},
      {"with the journal written",
       [](const fs::path& file) { return file.filename() == L"VeltranoInst.journal"; }},
      {"while a dated copy is made",
       [](const fs::path& file) { return file.filename().wstring().starts_with(L"dialBook "); }},
  };
  for (const auto& [moment, reached] : kMoments) {
    SCOPED_TRACE(moment);
    for (const auto& entry : fs::directory_iterator(Target())) fs::remove(entry.path());
    for (const auto& [name, bytes] : oldRelease) WriteBytes(Target() / name, bytes);
    Launch(Unattended(L"/VERYSILENT") + L" /NOICONS");
    const bool killed = WaitUntil(
        [&] {
          for (const auto& entry : fs::directory_iterator(Target())) {
            if (reached(entry.path())) return true;
          }
          return installer_->HasExited(0);
        },
        60000);
    ASSERT_TRUE(killed && !installer_->HasExited(0)) << "the moment never came\n" << Log();
    installer_->Kill();

    // The next start finds no server: port 9 of the loopback address takes no connection.
    WriteBytes(base_ / "program" / "VeltranoInst.ini", "[Server]\r\nFtpPort=9\r\n");
    Launch(Unattended(L"/VERYSILENT") + L" /LANG=en /NOICONS");
    EXPECT_EQ(installer_->ExitCode(60000), 1u) << Log();
    fs::remove(base_ / "program" / "VeltranoInst.ini");
    EXPECT_NE(Log().find("> An interrupted installation was put back."), std::string::npos)
        << Log();
    EXPECT_EQ(Contents(), oldRelease);
  }
}

TEST_F(CommandLineRun, AFolderTooLongForTheInstallationIsRefusedBeforeTheDownload) {
  Serve(ServedFiles(), "plain");
  fs::path folder = Target();
  while (folder.wstring().size() < 240) {
    folder /= std::wstring(std::min<std::size_t>(240 - folder.wstring().size() - 1, 60), L'f');
  }
  ASSERT_EQ(folder.wstring().size(), 240u);
  Launch(L"/VERYSILENT /LANG=en /NORUN /NOICONS /DIR=" + Quoted(folder) + L" /LOG=" +
         Quoted(LogFile()));
  EXPECT_EQ(installer_->ExitCode(60000), 1u) << Log();
  EXPECT_NE(Log().find("The target folder's path is too long."), std::string::npos) << Log();
  EXPECT_FALSE(fs::exists(home_.parent_path().parent_path() / "commands" / home_.filename()))
      << "the installer went to the server";
}

}  // namespace
}  // namespace vi::ui
