// The real installer started from a script: the command line's switches, its exit codes, the log
// of its run, and one installer at a time.

#include <gtest/gtest.h>
#include <windows.h>
// commctrl.h and shlobj.h need windows.h first
#include <commctrl.h>
#include <shlobj.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>

#include "app/installer/control_ids.h"
#include "app/run/proxy_login_ids.h"
#include "ui/installation_run_window.h"
#include "ui/process_windows.h"
#include "ui/shell_links.h"
#include "ui/window_driver.h"
#include "unit/support/tinyproxy_test_server.h"

namespace vi::ui {
namespace {

namespace fs = std::filesystem;

std::wstring Quoted(const fs::path& path) { return L"\"" + path.wstring() + L"\""; }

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
  // /REMOVECONFIG is the uninstaller's: the installer's box stays as /NOICONS leaves it.
  Launch(Unattended(L"/SILENT") + L" /NOICONS /REMOVECONFIG");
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

TEST_F(CommandLineRun, AnUnchangedReleaseFetchesOnlyItsListAndRefusalsChangeNothing) {
  const auto served = ServedFiles();
  Serve(served, "plain", ReleaseHeaderLines("2.10"));
  Launch(Unattended(L"/VERYSILENT") + L" /LANG=en");
  ASSERT_EQ(ExitCodeWithoutAWindow(60000), 0u) << Log();
  const auto installed = Contents();
  ASSERT_TRUE(installed.contains("VeltranoInst.release")) << Log();

  std::size_t commands = CommandCount();
  Launch(Unattended(L"/VERYSILENT") + L" /LANG=en");
  EXPECT_EQ(ExitCodeWithoutAWindow(60000), 0u) << Log();
  EXPECT_EQ(Retrieved(commands), (std::vector<std::string>{"/SHA256SUMS", "/SHA256SUMS.sig"}));
  EXPECT_EQ(Contents(), installed);

  struct Case {
    const char* what;
    std::string header, reason;
  };
  const Case cases[] = {
      {"older", ReleaseHeaderLines("2.4"), "Version 2.4 is older than the installed 2.10."},
      {"expired", ReleaseHeaderLines("3", "Veltrano", "2021-12-31"),
       "File list valid until 2021-12-31."},
      {"foreign", ReleaseHeaderLines("3", "Veltrano Lite"), "File list for Veltrano Lite."},
      {"without a header", "", "File list without a valid header."},
  };
  auto changed = served;
  changed["libeay32.dll"] += "changed";
  for (const Case& c : cases) {
    Serve(changed, "plain", c.header);
    commands = CommandCount();
    Launch(Unattended(L"/VERYSILENT") + L" /LANG=en");
    EXPECT_EQ(ExitCodeWithoutAWindow(60000), 1u) << c.what << "\n" << Log();
    EXPECT_EQ(Contents(), installed) << c.what;
    EXPECT_EQ(Retrieved(commands), (std::vector<std::string>{"/SHA256SUMS", "/SHA256SUMS.sig"}))
        << c.what;
    EXPECT_NE(Log().find(">   \"" + c.reason + "\""), std::string::npos) << c.what << "\n" << Log();
  }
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

// Unattended runs through tinyproxy, named on the command line or in the user's Internet
// settings; the settings are put back after each test.
class ProxiedRun : public CommandLineRun {
 protected:
  void SetUp() override {
    CommandLineRun::SetUp();
    if (!proxy_.skipReason.empty()) GTEST_SKIP() << proxy_.skipReason;
  }
  void TearDown() override {
    for (const wchar_t* value : {L"ProxyEnable", L"ProxyServer", L"ProxyOverride"}) {
      RegDeleteKeyValueW(HKEY_CURRENT_USER, kInternetSettings, value);
    }
    CommandLineRun::TearDown();
  }

  // As Windows' settings pages would, with the command-line tool.
  static void SetInternetSetting(const std::wstring& value, const std::wstring& type,
                                 const std::wstring& data) {
    const std::wstring command = L"reg add \"HKCU\\" + std::wstring(kInternetSettings) + L"\" /v " +
                                 value + L" /t " + type + L" /d \"" + data + L"\" /f >nul 2>&1";
    ASSERT_EQ(_wsystem(command.c_str()), 0) << fs::path(command).string();
  }
  std::wstring ProxyAddress() const { return L"127.0.0.1:" + std::to_wstring(proxy_.port); }
  // The tunnels asked for so far to the FTP test server's port.
  std::size_t TunnelsToServer() const {
    return proxy_.Tunnels("127.0.0.1:" + std::to_string(port_) + " ");
  }

  static constexpr wchar_t kInternetSettings[] =
      L"Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings";
  TinyproxyTestServer proxy_ = FindTinyproxy();
};

TEST_F(ProxiedRun, InstallsThroughTheProxyOfTheCommandLine) {
  Serve(ServedFiles(), "plain");
  const std::size_t before = TunnelsToServer();
  const std::wstring password(proxy_.password.begin(), proxy_.password.end());
  Launch(Unattended(L"/VERYSILENT") + L" /PROXY=" + ProxyAddress() + L" /PROXYUSER=" +
         std::wstring(proxy_.user.begin(), proxy_.user.end()) + L" /PROXYPASSWORD=" + password);
  EXPECT_EQ(ExitCodeWithoutAWindow(60000), 0u) << Log();
  for (const std::string& name : kInstallNames) EXPECT_TRUE(fs::exists(Target() / name)) << name;
  const std::string log = Log();
  EXPECT_NE(log.find("Proxy: 127.0.0.1:" + std::to_string(proxy_.port)), std::string::npos) << log;
  EXPECT_NE(log.find("/PROXYPASSWORD=***"), std::string::npos) << log;
  EXPECT_EQ(log.find(proxy_.password), std::string::npos) << "the proxy password is in the log";
  // Without credentials first, then with them.
  EXPECT_EQ(TunnelsToServer(), before + 2) << proxy_.LogText();
}

TEST_F(ProxiedRun, TheUsersInternetSettingsNameTheProxyAndTheHostsThatBypassIt) {
  Serve(ServedFiles(), "plain");
  SetInternetSetting(L"ProxyEnable", L"REG_DWORD", L"1");
  SetInternetSetting(L"ProxyServer", L"REG_SZ", L"http=" + ProxyAddress() + L";socks=127.0.0.9:1");
  const std::size_t before = TunnelsToServer();
  // The proxy wants credentials that nobody gave: unattended, the run fails with its answer.
  Launch(Unattended(L"/VERYSILENT"));
  EXPECT_EQ(ExitCodeWithoutAWindow(60000), 1u) << Log();
  std::string log = Log();
  EXPECT_NE(log.find("Proxy: HTTP/1.0 407 Proxy Authentication Required"), std::string::npos)
      << log;
  EXPECT_EQ(TunnelsToServer(), before + 1);
  EXPECT_TRUE(TargetNames().empty());
  // The FTP server's address bypasses the proxy.
  SetInternetSetting(L"ProxyOverride", L"REG_SZ", L"<local>;127.0.0.*");
  Launch(Unattended(L"/VERYSILENT"));
  EXPECT_EQ(ExitCodeWithoutAWindow(60000), 0u) << Log();
  EXPECT_EQ(TunnelsToServer(), before + 1);
  // The command line's DIRECT wins over the user's proxy.
  SetInternetSetting(L"ProxyOverride", L"REG_SZ", L"<local>");
  fs::remove_all(Target());
  fs::create_directories(Target());
  Launch(Unattended(L"/VERYSILENT") + L" /PROXY=DIRECT");
  EXPECT_EQ(ExitCodeWithoutAWindow(60000), 0u) << Log();
  EXPECT_EQ(TunnelsToServer(), before + 1);
}

// The proxy of the file beside the program refuses its credentials: the window asks for them in
// its language. Cancel ends the run with nothing changed; OK with the right password installs.
TEST_F(ProxiedRun, TheWindowAsksForTheCredentialsThatTheProxyRefuses) {
  const auto served = ServedFiles();
  Serve(served, "plain");
  const std::string wrong = "not-" + proxy_.password;
  WriteBytes(base_ / "program" / "VeltranoInst.ini",
             "[Proxy]\r\nAddress=127.0.0.1:" + std::to_string(proxy_.port) +
                 "\r\nUser=" + proxy_.user + "\r\nPassword=" + wrong + "\r\n");
  Launch(L"/DIR=" + Quoted(Target()) + L" /LOG=" + Quoted(LogFile()));
  window_ = installer_->WaitForActivatedWindow();
  ASSERT_NE(window_, nullptr);
  SelectLanguage(kFrench);
  const auto askedQuestion = [&] {
    ClickInstallation();
    const HWND question = WaitForDialog(30000);
    EXPECT_TRUE(question != nullptr && GetDlgItem(question, VI_PROXY_PASSWORD) != nullptr)
        << "no credentials question\n"
        << Diagnosis();
    return question;
  };
  HWND question = askedQuestion();
  ASSERT_NE(question, nullptr);
  EXPECT_EQ(Text(question), L"Connexion au proxy");
  EXPECT_EQ(Text(GetDlgItem(question, VI_PROXY_USER_LABEL)), L"Nom d'utilisateur :");
  EXPECT_EQ(Text(GetDlgItem(question, VI_PROXY_PASSWORD_LABEL)), L"Mot de passe :");
  EXPECT_EQ(Text(GetDlgItem(question, IDCANCEL)), L"Annuler");
  EXPECT_EQ(Text(GetDlgItem(question, VI_PROXY_ANSWER)), L"Proxy: HTTP/1.0 401 Unauthorized");
  EXPECT_EQ(Text(GetDlgItem(question, VI_PROXY_USER)),
            std::wstring(proxy_.user.begin(), proxy_.user.end()));
  const HWND password = GetDlgItem(question, VI_PROXY_PASSWORD);
  EXPECT_EQ(Text(password), L"") << "the refused password is shown";
  EXPECT_TRUE(GetWindowLongW(password, GWL_STYLE) & ES_PASSWORD) << "the password is not masked";

  PostMessageW(GetDlgItem(question, IDCANCEL), BM_CLICK, 0, 0);
  WaitForTheRunToEnd();
  EXPECT_EQ(WaitForDialog(0), nullptr) << Diagnosis();
  EXPECT_TRUE(TargetNames().empty());

  const std::size_t before = TunnelsToServer();
  question = askedQuestion();
  ASSERT_NE(question, nullptr);
  const std::wstring typed(proxy_.password.begin(), proxy_.password.end());
  Send(GetDlgItem(question, VI_PROXY_PASSWORD), WM_SETTEXT, 0,
       reinterpret_cast<LPARAM>(typed.c_str()));
  PostMessageW(GetDlgItem(question, IDOK), BM_CLICK, 0, 0);
  ASSERT_NO_FATAL_FAILURE(WaitForLaunch());
  for (const std::string& name : kInstallNames) {
    EXPECT_TRUE(ReadBytes(Target() / name) == served.at(name)) << name << " differs";
  }
  // Without credentials, with the refused ones, with the typed ones.
  EXPECT_EQ(TunnelsToServer(), before + 3) << proxy_.LogText();
  const std::string log = Log();
  // The refused password holds the right one.
  EXPECT_EQ(log.find(proxy_.password), std::string::npos) << "a proxy password is in the log";
}

// While the run waits for the answer to its question, the window cannot wait for the run: it
// stays open when closed, and the end of the session cancels the run and is answered at once;
// the run then ends with nothing changed, whatever the answer.
TEST_F(ProxiedRun, TheSessionMayEndWhileTheWindowAsksForCredentials) {
  Serve(ServedFiles(), "plain");
  WriteBytes(base_ / "program" / "VeltranoInst.ini",
             "[Proxy]\r\nAddress=127.0.0.1:" + std::to_string(proxy_.port) + "\r\n");
  Launch(L"/DIR=" + Quoted(Target()) + L" /LOG=" + Quoted(LogFile()));
  window_ = installer_->WaitForActivatedWindow();
  ASSERT_NE(window_, nullptr);
  ClickInstallation();
  const HWND question = WaitForDialog(30000);
  ASSERT_TRUE(question != nullptr && GetDlgItem(question, VI_PROXY_PASSWORD) != nullptr)
      << Diagnosis();
  // Closing the window waits for the answer too: no question of stopping the run comes.
  const int windows = VisibleWindows(installer_->ProcessId());
  Send(window_, WM_CLOSE);
  EXPECT_EQ(VisibleWindows(installer_->ProcessId()), windows);
  EXPECT_EQ(Send(window_, WM_QUERYENDSESSION), TRUE);
  // The right credentials come too late: the run was cancelled.
  const std::wstring user(proxy_.user.begin(), proxy_.user.end());
  const std::wstring password(proxy_.password.begin(), proxy_.password.end());
  Send(GetDlgItem(question, VI_PROXY_USER), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(user.c_str()));
  Send(GetDlgItem(question, VI_PROXY_PASSWORD), WM_SETTEXT, 0,
       reinterpret_cast<LPARAM>(password.c_str()));
  PostMessageW(GetDlgItem(question, IDOK), BM_CLICK, 0, 0);
  WaitForTheRunToEnd();
  EXPECT_EQ(WaitForDialog(0), nullptr) << Diagnosis();
  EXPECT_TRUE(TargetNames().empty());
}

TEST_F(CommandLineRun, ABadCommandLineTouchesNothing) {
  Serve(ServedFiles(), "plain");
  for (const wchar_t* bad : {L"/BOGUS", L"/DIR=", L"/LANG=it", L"/NORUN=yes", L"/DIR",
                             L"/PROXY=[::1]:3128", L"/PROXY=proxy:0"}) {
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
