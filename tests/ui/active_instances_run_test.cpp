// Before an installation fetches anything, the real window asks the user to close the product
// for as long as the product's list of active instances in the target folder holds lines.

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "app/ask/ask_ids.h"
#include "core/ask/ask_layout.h"
#include "core/install/active_instances.h"
#include "ui/installation_run_window.h"
#include "ui/window_driver.h"

namespace vi::ui {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::wstring>;

// The prompt of the language, one list line per field.
Lines PromptLines(int position) {
  std::u16string message = ActiveInstancesPrompt(LanguageAt(position));
  Lines lines;
  while (!message.empty()) {
    const std::u16string line = SplitFirstField(message);
    lines.emplace_back(line.begin(), line.end());
  }
  return lines;
}

class ActiveInstancesRun : public InstallationRunWindow {
 protected:
  fs::path ListFile() const { return Target() / "VELul.txt"; }
  void WriteList(const std::string& content) { WriteBytes(ListFile(), content); }

  // The run went on after the questions: the product was installed and started, the window
  // closed, and the list file is gone.
  void ExpectTheRunWentOn() {
    ASSERT_NO_FATAL_FAILURE(WaitForLaunch());
    ExpectProductStartedInTarget();
    EXPECT_FALSE(fs::exists(ListFile()));
  }
};

TEST_F(ActiveInstancesRun, AsksWithTheFreshCountUntilTheListIsEmptyThenInstalls) {
  Serve(ServedFiles(), "plain");
  WriteList("pc1\r\npc2\r\npc3\r\n");
  Start();
  const Lines logBefore = ListLines(Control(ids::kLbox));
  ClickInstallation();
  const HWND first = WaitForQuestion();
  ASSERT_NE(first, nullptr) << "no question\n" << Diagnosis();
  EXPECT_EQ(Text(first), L"3x active");
  EXPECT_EQ(ListLines(GetDlgItem(first, ask_ids::kLbox)), PromptLines(kEnglish));
  EXPECT_EQ(Text(GetDlgItem(first, ask_ids::kNoBtn)), L"No");
  EXPECT_EQ(ListLines(Control(ids::kLbox)), logBefore) << "logged before the question";
  EXPECT_EQ(TargetNames(), std::vector<std::string>{"VELul.txt"}) << "fetched before the question";
  // Nothing has started: the window waits for the answer, its folder controls are not locked
  // yet, and neither progress nor the busy indicator shows.
  EXPECT_FALSE(IsWindowEnabled(window_)) << "the question is not modal";
  EXPECT_TRUE(IsWindowEnabled(Control(ids::kDirEd)));
  EXPECT_TRUE(IsWindowEnabled(Control(ids::kSuchpathBtn)));
  // The run has appended the backslash; Installation stays as the free-space check left it.
  EXPECT_EQ(Text(Control(ids::kDirEd)), TargetText() + L"\\");
  EXPECT_TRUE(IsWindowEnabled(Control(ids::kStartBtn))) << "greyed before the answer";
  for (int id : {ids::kProgressBar, ids::kProgressText, ids::kActivityIndicator1}) {
    EXPECT_FALSE(IsShown(Control(id))) << "control " << id << " shown";
  }

  WriteList("pc1\r\n");
  Send(GetDlgItem(first, ask_ids::kOkBtn), BM_CLICK);
  const HWND second = WaitForQuestion(first);
  ASSERT_NE(second, nullptr) << "OK did not ask again\n" << Diagnosis();
  EXPECT_EQ(Text(second), L"1x active");

  WriteList("");
  Send(GetDlgItem(second, ask_ids::kOkBtn), BM_CLICK);
  ExpectTheRunWentOn();
}

TEST_F(ActiveInstancesRun, NoOnTheFirstQuestionInstallsAndDeletesTheList) {
  Serve(ServedFiles(), "plain");
  WriteList("pc1\npc2\n");
  Start();
  ClickInstallation();
  const HWND question = WaitForQuestion();
  ASSERT_NE(question, nullptr) << "no question\n" << Diagnosis();
  EXPECT_EQ(Text(question), L"2x active");
  Send(GetDlgItem(question, ask_ids::kNoBtn), BM_CLICK);
  ExpectTheRunWentOn();
}

TEST_F(ActiveInstancesRun, AsksInFrenchAfterFrancaisIsChosenAndEscAnswersNo) {
  Serve(ServedFiles(), "plain");
  WriteList("pc1\r\npc2\r\n");
  Start();
  SelectLanguage(kFrench);
  ClickInstallation();
  const HWND question = WaitForQuestion();
  ASSERT_NE(question, nullptr) << "no question\n" << Diagnosis();
  EXPECT_EQ(Text(question), L"2x active");
  EXPECT_EQ(ListLines(GetDlgItem(question, ask_ids::kLbox)), PromptLines(kFrench));
  EXPECT_EQ(Text(GetDlgItem(question, ask_ids::kNoBtn)), L"Non");
  const HWND focus = FocusOf(question);
  ASSERT_EQ(focus, GetDlgItem(question, ask_ids::kOkBtn));
  PostMessageW(focus, WM_KEYDOWN, VK_ESCAPE, 0);
  PostMessageW(focus, WM_KEYUP, VK_ESCAPE, 0);
  ExpectTheRunWentOn();
}

}  // namespace
}  // namespace vi::ui
