// Through the real window: a release whose bytes differ from the vendor's signed list changes
// nothing, and an installed file held open by another program makes the run ask first.

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>

#include "app/ask/ask_ids.h"
#include "platform/win32/handles.h"
#include "ui/installation_run_window.h"
#include "ui/window_driver.h"

namespace vi::ui {
namespace {

namespace fs = std::filesystem;

class ReleaseTrustRun : public InstallationRunWindow {
 protected:
  void InstallOldVersion() {
    for (const std::string& name : kInstallNames) WriteBytes(Target() / name, "old " + name);
    before_ = Contents();
  }

  std::map<std::string, std::string> before_;
};

TEST_F(ReleaseTrustRun, ATamperedLibraryLeavesTheInstalledFolderByteIdentical) {
  InstallOldVersion();
  Serve(ServedFiles(), "plain");
  WriteBytes(home_ / "libeay32.dll", "tampered after signing");
  Start();
  ClickInstallation();
  const HWND box = WaitForDialog(30000);
  ASSERT_NE(box, nullptr) << "no stop message\n" << Diagnosis();
  EXPECT_EQ(DialogText(box), L"Installation interrupted !");
  // The run goes on after the failed file, so the log names it among the others.
  const auto lines = ListLines(Control(ids::kLbox));
  const auto named = std::find(lines.begin(), lines.end(), L"> /libeay32.dll");
  ASSERT_TRUE(named != lines.end() && named + 1 != lines.end()) << Diagnosis();
  EXPECT_EQ(named[1], L">   \"Die Prüfsumme der Datei stimmt nicht mit der Dateiliste überein.\"");
  PostMessageW(box, WM_COMMAND, IDOK, 0);
  WaitForTheRunToEnd();
  EXPECT_EQ(Contents(), before_);
  EXPECT_FALSE(installer_->HasExited(0));
}

TEST_F(ReleaseTrustRun, AFileHeldOpenMakesTheRunAskCancelChangesNothingRetryInstalls) {
  InstallOldVersion();
  const auto served = ServedFiles();
  Serve(served, "plain");
  // This program holds the library the way a running product would: nobody may share it.
  FileHandle held(CreateFileW((Target() / "libeay32.dll").c_str(), GENERIC_READ, 0, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  ASSERT_TRUE(held);
  Start();
  ClickInstallation();
  HWND question = WaitForQuestion();
  ASSERT_NE(question, nullptr) << "no question\n" << Diagnosis();
  EXPECT_EQ(Text(question), L"File in use");
  const auto asked = ListLines(GetDlgItem(question, ask_ids::kLbox));
  ASSERT_FALSE(asked.empty());
  EXPECT_NE(asked[0].find(L"libeay32.dll"), std::wstring::npos);
  Send(GetDlgItem(question, ask_ids::kNoBtn), BM_CLICK);
  WaitForTheRunToEnd();
  held.reset();
  EXPECT_EQ(Contents(), before_);
  EXPECT_TRUE(IsWindowEnabled(Control(ids::kStartBtn)));

  held.reset(CreateFileW((Target() / "libeay32.dll").c_str(), GENERIC_READ, 0, nullptr,
                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  ClickInstallation();
  question = WaitForQuestion();
  ASSERT_NE(question, nullptr) << "no question\n" << Diagnosis();
  held.reset();  // the program ends
  Send(GetDlgItem(question, ask_ids::kOkBtn), BM_CLICK);
  ASSERT_NO_FATAL_FAILURE(WaitForLaunch());
  EXPECT_TRUE(ReadBytes(Target() / "libeay32.dll") == served.at("libeay32.dll"));
  ExpectProductStartedInTarget();
}

}  // namespace
}  // namespace vi::ui
