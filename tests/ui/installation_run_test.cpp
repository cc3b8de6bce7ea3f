// Installations through the real window: a copy of the installer with its settings beside it
// fetches from the local FTP test server into a scratch folder and starts the stand-in product;
// with a throttled server, the window stays responsive, shows progress, and stops on closing.
// The desktop box decides on the shortcut, and the run's log lines are never taken as folders.

#include <gtest/gtest.h>
#include <windows.h>
// commctrl.h needs windows.h first
#include <commctrl.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "app/installer/control_ids.h"
#include "app/toolkit/com_apartment.h"
#include "ui/installation_run_window.h"
#include "ui/screenshot.h"
#include "ui/shell_links.h"
#include "ui/window_driver.h"

namespace vi::ui {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::wstring>;

const std::string kConfigBases[] = {"runArgs", "dialBook", "paneSet"};

std::string OldContent(const std::string& name) { return "installed before: " + name; }

TEST_F(InstallationRunWindow, FirstInstallationStartsTheProductInTheFolder) {
  const auto served = ServedFiles();
  ASSERT_FALSE(served.at("Veltrano.exe").empty()) << "no stand-in product";
  Serve(served, "plain");
  InstallAndExpectStarted(served);
}

// The same installation from a server we did not write.
TEST_F(InstallationRunWindow, InstallsFromVsftpd) {
  const VsftpdTestServer server = FindVsftpd();
  if (!server.skipReason.empty()) GTEST_SKIP() << server.skipReason;
  const auto served = ServedFiles();
  ServeFromVsftpd(server, served);
  InstallAndExpectStarted(served);
}

TEST_F(InstallationRunWindow, RepeatedInstallationKeepsDatedCopiesAndTheSideTools) {
  const auto served = ServedFiles();
  Serve(served, "plain");
  for (const std::string& name : kInstallNames) WriteBytes(Target() / name, OldContent(name));
  Start();
  ClickInstallation();
  ASSERT_NO_FATAL_FAILURE(WaitForLaunch());
  for (const std::string& name : kInstallNames) {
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

TEST_F(InstallationRunWindow, SettingsWithoutAKeyAreNamedAndNothingIsTouched) {
  BuildInSettingsWithoutKey();
  Start();
  const Lines before = ListLines(Control(ids::kLbox));
  ClickInstallation();
  const HWND box = WaitForDialog(10000);
  ASSERT_NE(box, nullptr) << "no message";
  EXPECT_EQ(DialogText(box), L"Installationseinstellungen: [Trust] PublicKey fehlt.");
  PostMessageW(box, WM_COMMAND, IDOK, 0);
  ASSERT_TRUE(WaitUntil([&] { return !IsWindow(box); }, 5000));
  EXPECT_EQ(Text(Control(ids::kDirEd)), TargetText()) << "no backslash appended";
  EXPECT_EQ(ListLines(Control(ids::kLbox)), before);
  EXPECT_TRUE(TargetNames().empty());
  EXPECT_TRUE(IsWindowEnabled(Control(ids::kStartBtn)));
  EXPECT_TRUE(IsWindowEnabled(Control(ids::kDirEd)));
}

TEST_F(InstallationRunWindow, AStoppedRunHandsTheControlsBack) {
  const HWND box = RunWithoutPaneSet();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(DialogText(box), L"Installation interrupted !");
  PostMessageW(box, WM_COMMAND, IDOK, 0);
  ASSERT_TRUE(WaitUntil([&] { return !IsWindow(box); }, 5000));
  // The run has ended once the window has handed the folder field back.
  ASSERT_TRUE(WaitUntil([&] { return IsWindowEnabled(Control(ids::kDirEd)); }, 5000));
  Send(window_, WM_NULL);  // and has finished with that
  EXPECT_TRUE(IsWindowEnabled(Control(ids::kSuchpathBtn)));
  EXPECT_FALSE(IsWindowEnabled(Control(ids::kStartBtn)));
  EXPECT_EQ(FocusOf(window_), Control(ids::kSuchpathBtn)) << "the focus did not come back";
  for (int id : {ids::kProgressBar, ids::kProgressText, ids::kActivityIndicator1}) {
    EXPECT_FALSE(IsShown(Control(id))) << "control " << id << " still shown";
  }
  const Lines lines = ListLines(Control(ids::kLbox));
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[lines.size() - 2], L"> /paneSet.txt");
  EXPECT_TRUE(lines.back().starts_with(L">   \"")) << "reason line";
  EXPECT_FALSE(installer_->HasExited(0));
}

struct StopMessageCase {
  int language;
  const wchar_t* message;
};

class StopMessageRun : public InstallationRunWindow,
                       public ::testing::WithParamInterface<StopMessageCase> {};

TEST_P(StopMessageRun, SpeaksTheLanguageOfTheWindow) {
  const HWND box = RunWithoutPaneSet(GetParam().language);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(DialogText(box), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Languages, StopMessageRun,
    ::testing::Values(StopMessageCase{kGerman, L"Installation ABGEBROCHEN !"},
                      StopMessageCase{kFrench, L"Installation ARRET\u00C9E !"}),
    [](const auto& info) { return info.param.language == kGerman ? "German" : "French"; });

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

TEST_F(InstallationRunWindow, TheDesktopBoxDecidesWhetherTheRunMakesTheShortcut) {
  const ComApartment com;
  const std::optional<std::wstring> desktop = ShellFolderValue(L"Desktop");
  ASSERT_TRUE(desktop) << "this system names no desktop folder";
  const std::wstring link = *desktop + L"\\Veltrano.lnk";
  Serve(ServedFiles(), "plain");
  for (const bool ticked : {true, false}) {
    SCOPED_TRACE(ticked ? "ticked" : "unticked");
    DeleteFileW(link.c_str());
    Start();
    const HWND box = Control(ids::kDesktopCb);
    if ((Send(box, BM_GETCHECK) == BST_CHECKED) != ticked) Send(box, BM_CLICK);
    ASSERT_EQ(Send(box, BM_GETCHECK), ticked ? BST_CHECKED : BST_UNCHECKED);
    ClickInstallation();
    ASSERT_TRUE(installer_->HasExited(60000)) << "the window did not close after the launch\n"
                                              << Diagnosis();
    if (ticked) {
      EXPECT_EQ(ReadLink(link),
                (LinkProperties{TargetText() + L"\\Veltrano.exe", L"", L"the support landing page",
                                TargetText() + L"\\"}));
    } else {
      EXPECT_FALSE(FileExists(link));
    }
  }
  DeleteFileW(link.c_str());
}

TEST_F(InstallationRunWindow, AClickOnALogLineLeavesTheFolderAndAFolderLineIsTaken) {
  const HWND box = RunWithoutPaneSet();
  ASSERT_NE(box, nullptr);
  PostMessageW(box, WM_COMMAND, IDOK, 0);
  ASSERT_TRUE(WaitUntil([&] { return IsWindowEnabled(Control(ids::kDirEd)); }, 5000));
  Send(window_, WM_NULL);  // the run has finished with the window

  const HWND list = Control(ids::kLbox), field = Control(ids::kDirEd);
  const std::wstring folder = TargetText() + L"\\";
  const Lines lines = ListLines(list);
  int logLines = 0;
  for (int index = 0; index < static_cast<int>(lines.size()); ++index) {
    if (!lines[index].starts_with(L">")) continue;
    ++logLines;
    Send(list, LB_SETCURSEL, index);
    Notify(list, LBN_SELCHANGE);
    EXPECT_EQ(Text(field), folder) << "after a click on " << fs::path(lines[index]).string();
  }
  EXPECT_GE(logLines, 3) << "the destination line and the two lines of the missing file\n"
                         << Diagnosis();
  ASSERT_FALSE(lines.front().starts_with(L">"));
  Send(list, LB_SETCURSEL, 0);
  Notify(list, LBN_SELCHANGE);
  EXPECT_EQ(Text(field), lines.front());
}

// A product of 3 MiB from the throttled server (256 KiB/s) takes about twelve seconds.
constexpr std::size_t kSlowProductSize = 3 << 20;

class SlowInstallation : public InstallationRunWindow {
 protected:
  // Starts an installation over an older one and waits until the product is arriving.
  void StartSlowRun() {
    Serve(ServedFiles(kSlowProductSize), "throttle");
    for (const std::string& name : kInstallNames) WriteBytes(Target() / name, OldContent(name));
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
  const std::wstring status = Text(Control(ids::kProgressText));
  EXPECT_TRUE(status.starts_with(L"1/10 Veltrano.exe \u2013 ")) << fs::path(status).string();
  EXPECT_NE(status.find(L" of "), std::wstring::npos) << "no bytes in all";
  EXPECT_TRUE(IsShown(Control(ids::kProgressBar)));
  for (int id : {ids::kDirEd, ids::kSuchpathBtn, ids::kStartBtn}) {
    EXPECT_FALSE(IsWindowEnabled(Control(id))) << "control " << id << " takes input";
  }
  EXPECT_TRUE(IsWindowEnabled(Control(ids::kLangbox)));
  EXPECT_EQ(FocusOf(window_), Control(ids::kLbox)) << "the focus stayed on a locked control";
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
  // A few seconds into the transfer: the bytes so far and in all, the speed and the time left.
  const std::wregex figures(
      LR"(1/10 Veltrano\.exe \u2013 \d+\.\d of \d+\.\d MB \u2013 \d+ KB/s \u2013 time left \d+:\d\d)");
  std::wstring later;
  EXPECT_TRUE(WaitUntil(
      [&] { return std::regex_match(later = Text(Control(ids::kProgressText)), figures); }, 5000))
      << fs::path(later).string();
  SaveScreenshotIfAsked(window_, L"mid-run");
  CloseAndAnswer(IDYES);
  EXPECT_TRUE(installer_->HasExited(10000));
}

TEST_F(SlowInstallation, EscapeAndEnterInTheStopQuestionGoOnWithTheRun) {
  ASSERT_NO_FATAL_FAILURE(StartSlowRun());
  for (const WPARAM key : {VK_ESCAPE, VK_RETURN}) {
    SCOPED_TRACE(key == VK_ESCAPE ? "Escape" : "Enter");
    PostMessageW(window_, WM_CLOSE, 0, 0);
    const HWND box = WaitForDialog(10000);
    ASSERT_NE(box, nullptr) << "no question whether to stop";
    PostMessageW(FocusOf(box), WM_KEYDOWN, key, 0);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(box); }, 5000)) << "the key left the box open";
  }
  // The served product is no program: the run ends by failing to start it.
  const HWND box = WaitForDialog(60000);
  ASSERT_NE(box, nullptr) << "the run did not complete\n" << Diagnosis();
  EXPECT_TRUE(DialogText(box).starts_with(L"failed Exec: ")) << Diagnosis();
  EXPECT_TRUE(ReadBytes(Target() / "Veltrano.exe") ==
              ServedFiles(kSlowProductSize).at("Veltrano.exe"));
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
  for (const std::string& name : kInstallNames) {
    EXPECT_EQ(ReadBytes(Target() / name), OldContent(name)) << name << " changed";
  }
  for (const std::string& name : TargetNames()) {
    EXPECT_FALSE(name.ends_with(".staged") || name.ends_with(".old")) << name << " left behind";
  }
  EXPECT_EQ(TargetNames().size(), std::size(kInstallNames));
}

}  // namespace
}  // namespace vi::ui
