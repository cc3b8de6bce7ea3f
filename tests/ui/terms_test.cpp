// The terms dialog behind the real installer window's hidden agree button, the removal script it
// writes when the terms are accepted, and the directory message shown only when asked for.

#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "app/installer/control_ids.h"
#include "app/terms/intro_ids.h"
#include "app/toolkit/plain_message.h"
#include "core/fs/make_directory.h"
#include "platform/local_file_system.h"
#include "ui/installer_process.h"
#include "ui/process_windows.h"
#include "ui/scratch_folders.h"
#include "ui/window_driver.h"

namespace vi::ui {
namespace {

using Lines = std::vector<std::wstring>;

constexpr wchar_t kRemovalFolder[] = L"c:\\temp";
constexpr wchar_t kScript[] = L"c:\\temp\\remove.bat";
constexpr char kScriptBytes[] =
    "@echo off\r\necho bye bye\r\necho (can not remove icons)\r\npause\r\ncd..\r\ncd..\r\n"
    "rmdir /S /Q \r\n";

// Gives nullopt for a file that cannot be opened, so a missing script differs from an empty one.
// Binary mode keeps each \r\n as two bytes, which the comparison with kScriptBytes needs.
std::optional<std::string> FileContent(const wchar_t* path) {
  std::ifstream file(std::filesystem::path(path), std::ios::binary);
  if (!file) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(file), {});
}

bool IsDirectory(const wchar_t* path) {
  const DWORD attributes = GetFileAttributesW(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

class TermsDialog : public ::testing::Test {
 protected:
  // The folder's presence is noted before the program can create it, and a script left from an
  // earlier run is deleted, so a script found later comes from this test's run. A failed ASSERT
  // here skips the test body, but TearDown still runs.
  void SetUp() override {
    hadRemovalFolder_ = IsDirectory(kRemovalFolder);
    DeleteFileW(kScript);
    work_ = folders_.Make(TemporaryFolderName(L"vi-terms-"));
    installer_.emplace(ProgramBesideThisOne(L"VeltranoInst.exe"), work_,
                       std::map<std::wstring, std::wstring>{});
    window_ = installer_->WaitForActivatedWindow();
    ASSERT_NE(window_, nullptr) << "no installer window with its folder list appeared";
  }

  void TearDown() override {
    // The program ends before the clean-up, so it cannot write the script again after the
    // deletion.
    installer_.reset();
    DeleteFileW(kScript);
    // Removes the folder only if it was absent before the test. RemoveDirectoryW refuses a folder
    // that still holds files, so foreign content survives.
    if (!hadRemovalFolder_) RemoveDirectoryW(kRemovalFolder);
  }

  HWND Control(int id) const { return GetDlgItem(window_, id); }

  // Clicks the hidden agree button (posted: its handler runs the dialog's own loop) and waits
  // for the terms dialog.
  HWND OpenTerms() {
    PostMessageW(Control(ids::kAgreeBtn), BM_CLICK, 0, 0);
    return WaitForProcessWindow(installer_->ProcessId(), intro_ids::kIntroFormClass, 10000);
  }

  // The text of the message box that tells the outcome; the box is closed.
  std::wstring Outcome() {
    const HWND box = WaitForProcessWindow(installer_->ProcessId(), kMessageBoxClass, 10000);
    // A text instead of an exception: the comparison in the test then fails with a readable
    // reason.
    if (box == nullptr) return L"(no message box)";
    const std::wstring text = MessageBoxText(box);
    CloseMessageBox(box);
    return text;
  }

  bool hadRemovalFolder_ = false;
  ScratchFolders folders_;  // declared first: removed only after the program has ended
  std::wstring work_;
  std::optional<InstallerProcess> installer_;
  // Null until SetUp has found the window.
  HWND window_{};
};

// The OK button and the decline box are children of the panel, and GetDlgItem searches direct
// children only, so the lookup takes two steps.
HWND PanelControl(HWND dialog, int id) {
  return GetDlgItem(GetDlgItem(dialog, intro_ids::kPanel1), id);
}

TEST_F(TermsDialog, ControlsSitAtTheirDesignedPlacesInKeyboardOrder) {
  const HWND dialog = OpenTerms();
  ASSERT_NE(dialog, nullptr) << "no terms dialog appeared";
  RECT client{};
  GetClientRect(dialog, &client);
  EXPECT_EQ(client.right, Scaled(588));
  EXPECT_EQ(client.bottom, Scaled(347));
  const HWND panel = GetDlgItem(dialog, intro_ids::kPanel1);
  const HWND memo = GetDlgItem(dialog, intro_ids::kMemo1);
  const HWND ok = PanelControl(dialog, intro_ids::kOkBtn);
  const HWND agree = PanelControl(dialog, intro_ids::kAgree);
  // The memo and the panel fill the client area without a gap: 307 + 40 = 347 design pixels in
  // height, both 588 wide.
  EXPECT_EQ(BoundsInParent(panel), ScaledBounds({0, 307, 588, 40}));
  EXPECT_EQ(BoundsInParent(memo), ScaledBounds({0, 0, 588, 307}));
  EXPECT_EQ(BoundsInParent(ok), ScaledBounds({248, 5, 89, 31}));
  EXPECT_EQ(BoundsInParent(agree), ScaledBounds({24, 13, 70, 17}));
  // The focus may arrive after the window is found, so it is polled for up to 40 × 50 ms = 2
  // seconds.
  for (int tries = 0; tries < 40 && FocusOf(dialog) != ok; ++tries) Sleep(50);
  EXPECT_EQ(FocusOf(dialog), ok);
  // The three checks close a circle: OK, decline box, memo and back to OK.
  EXPECT_EQ(GetNextDlgTabItem(dialog, ok, FALSE), agree);
  EXPECT_EQ(GetNextDlgTabItem(dialog, agree, FALSE), memo);
  EXPECT_EQ(GetNextDlgTabItem(dialog, memo, FALSE), ok);
  PostMessageW(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_EQ(Outcome(), L"abgelehnt");
}

TEST_F(TermsDialog, ShowsThePlaceholderTermsWithOkAndAnUntickedDeclineBox) {
  const HWND dialog = OpenTerms();
  ASSERT_NE(dialog, nullptr) << "no terms dialog appeared";
  EXPECT_EQ(Text(dialog), L"");
  EXPECT_EQ(Text(GetDlgItem(dialog, intro_ids::kMemo1)), L"NUTZUNGSBEDINGUNGEN -> intro");
  const HWND ok = PanelControl(dialog, intro_ids::kOkBtn);
  EXPECT_EQ(Text(ok), L"Ok");
  EXPECT_TRUE(IsWindowEnabled(ok));
  EXPECT_EQ(GetWindowLongW(ok, GWL_STYLE) & BS_TYPEMASK, BS_DEFPUSHBUTTON);
  const HWND agree = PanelControl(dialog, intro_ids::kAgree);
  EXPECT_EQ(Text(agree), L"ablehnen");
  EXPECT_EQ(Send(agree, BM_GETCHECK), BST_UNCHECKED);
  // The dialog is modal: its owner must be disabled while it is open. The accepting and declining
  // tests check that it is enabled again afterwards.
  EXPECT_FALSE(IsWindowEnabled(window_)) << "the installer window stays usable behind the dialog";
  PostMessageW(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_EQ(Outcome(), L"abgelehnt");
}

TEST_F(TermsDialog, OkAcceptsMakesSureOfTheFolderAndWritesTheScript) {
  const struct {
    bool folderThere;
    const wchar_t* logLine;
  } cases[] = {{false, L"c:\\temp created"}, {true, L"c:\\temp exists"}};
  // Both cases run against the same installer window, first without the folder and then with it.
  // What the first round leaves behind, log line and script, must therefore be accounted for in
  // the second.
  for (const auto& c : cases) {
    if (c.folderThere) {
      // Fails harmlessly when the folder is already there, as it is once the first round has
      // created it.
      CreateDirectoryW(kRemovalFolder, nullptr);
    } else if (IsDirectory(kRemovalFolder) && !RemoveDirectoryW(kRemovalFolder)) {
      // A folder with content is left alone: the case is reported as failed and the loop goes on
      // to the next.
      ADD_FAILURE() << "c:\\temp holds files; its creation cannot be tested";
      continue;
    }
    DeleteFileW(kScript);
    // Read anew in each round, because earlier log lines stay in the list: in the second round it
    // already includes the line of the first, and only "c:\temp exists" may be added.
    const Lines before = ListLines(Control(ids::kLbox));
    const LRESULT selected = Send(Control(ids::kLbox), LB_GETCURSEL);
    const HWND dialog = OpenTerms();
    ASSERT_NE(dialog, nullptr) << "no terms dialog appeared";
    // Sent, not posted: this relies on the button's handler returning before the outcome box
    // opens, since Send throws after its time limit.
    Send(PanelControl(dialog, intro_ids::kOkBtn), BM_CLICK);
    EXPECT_EQ(Outcome(), L"angenommen");
    Lines expected = before;
    expected.push_back(c.logLine);
    EXPECT_EQ(ListLines(Control(ids::kLbox)), expected);
    // The new log line must not move the list's selection.
    EXPECT_EQ(Send(Control(ids::kLbox), LB_GETCURSEL), selected);
    EXPECT_EQ(FileContent(kScript), std::string(kScriptBytes));
    // Counts the bytes independently of the constant above; a missing file counts as 0 and fails
    // here too.
    EXPECT_EQ(FileContent(kScript).value_or("").size(), 87u);
    EXPECT_TRUE(IsWindowEnabled(window_));
    EXPECT_FALSE(IsWindowVisible(dialog));
  }
}

TEST_F(TermsDialog, DeclineBoxTakesOkAwayUntilItIsUntickedAndEscapeDoesNothing) {
  const HWND dialog = OpenTerms();
  ASSERT_NE(dialog, nullptr) << "no terms dialog appeared";
  const HWND ok = PanelControl(dialog, intro_ids::kOkBtn);
  const HWND agree = PanelControl(dialog, intro_ids::kAgree);
  // The keys are posted because the dialog's message loop must retrieve them to treat Enter as a
  // press of the default button; sent messages would go straight to the check box.
  const auto pressEnter = [&] {
    PostMessageW(agree, WM_KEYDOWN, VK_RETURN, 0);
    PostMessageW(agree, WM_KEYUP, VK_RETURN, 0);
  };

  // The effect of Escape is not checked at once: a dialog closed by it would show up in the checks
  // below, as an outcome box or as a window that is gone.
  PostMessageW(agree, WM_KEYDOWN, VK_ESCAPE, 0);
  PostMessageW(agree, WM_KEYUP, VK_ESCAPE, 0);
  Send(agree, BM_CLICK);
  EXPECT_EQ(Send(agree, BM_GETCHECK), BST_CHECKED);
  EXPECT_FALSE(IsWindowEnabled(ok));
  pressEnter();
  // Proving that no box comes costs the full second of waiting.
  EXPECT_EQ(WaitForProcessWindow(installer_->ProcessId(), kMessageBoxClass, 1000), nullptr);
  EXPECT_TRUE(IsWindowVisible(dialog));

  Send(agree, BM_CLICK);
  EXPECT_TRUE(IsWindowEnabled(ok));
  pressEnter();
  EXPECT_EQ(Outcome(), L"angenommen");
}

TEST_F(TermsDialog, EnterInTheMemoBreaksTheLineInsteadOfPressingOk) {
  const HWND dialog = OpenTerms();
  ASSERT_NE(dialog, nullptr) << "no terms dialog appeared";
  const HWND memo = GetDlgItem(dialog, intro_ids::kMemo1);
  // Puts the caret at the start without a selection, so the line break lands before the text and
  // replaces nothing.
  Send(memo, EM_SETSEL, 0, 0);
  PostMessageW(memo, WM_KEYDOWN, VK_RETURN, 0);
  PostMessageW(memo, WM_KEYUP, VK_RETURN, 0);
  EXPECT_EQ(WaitForProcessWindow(installer_->ProcessId(), kMessageBoxClass, 1000), nullptr);
  EXPECT_TRUE(IsWindowVisible(dialog));
  EXPECT_EQ(Text(memo), L"\r\nNUTZUNGSBEDINGUNGEN -> intro");
  PostMessageW(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_EQ(Outcome(), L"abgelehnt");
}

TEST_F(TermsDialog, CloseBoxDeclinesAndWritesNothing) {
  const Lines before = ListLines(Control(ids::kLbox));
  const HWND dialog = OpenTerms();
  ASSERT_NE(dialog, nullptr) << "no terms dialog appeared";
  // The box is ticked first, so the dialog is closed in its declined state, with OK disabled.
  Send(PanelControl(dialog, intro_ids::kAgree), BM_CLICK);
  PostMessageW(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_EQ(Outcome(), L"abgelehnt");
  EXPECT_EQ(ListLines(Control(ids::kLbox)), before);
  // SetUp deleted the script, so a file found here would have been written by this run.
  EXPECT_FALSE(FileContent(kScript));
  EXPECT_TRUE(IsWindowEnabled(window_));
}

// Closes every message box this process shows and keeps the last one's text.
class MessageBoxWatcher {
 public:
  MessageBoxWatcher()
      : thread_([this] {
          while (!stop_) {
            // The short wait lets the loop look at stop_ about every 50 ms while no box is there.
            const HWND box = WaitForProcessWindow(GetCurrentProcessId(), kMessageBoxClass, 50);
            if (box == nullptr) continue;
            std::wstring text;
            try {
              text = MessageBoxText(box);
            } catch (const std::runtime_error&) {
              continue;  // the box went, or is not ready yet: look again
            }
            {
              // Stored before the box is closed: closing it lets the blocked thread go on, and
              // that thread may call Seen at once.
              const std::lock_guard<std::mutex> lock(mutex_);
              seen_ = text;
            }
            CloseMessageBox(box);
            // Gives the closed box time to disappear before the next search.
            Sleep(200);
          }
        }) {}
  ~MessageBoxWatcher() {
    stop_ = true;
    thread_.join();
  }
  MessageBoxWatcher(const MessageBoxWatcher&) = delete;
  MessageBoxWatcher& operator=(const MessageBoxWatcher&) = delete;

  // The text of the last box closed; "" when none was.
  std::wstring Seen() {
    const std::lock_guard<std::mutex> lock(mutex_);
    return seen_;
  }

 private:
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::wstring seen_;
  // Declared last, because members are initialised in order of declaration: the thread uses stop_,
  // mutex_ and seen_ as soon as it starts.
  std::thread thread_;
};

TEST(MakeDirectory, MissingParentGivesPathNotFoundShownOnlyWhenAsked) {
  ScratchFolders folders;
  const std::wstring path = folders.Make(TemporaryFolderName(L"vi-mkdir-")) + L"\\none\\child";
  // wchar_t has 16 bits on Windows, so the path is copied unit by unit without conversion.
  const std::u16string path16(path.begin(), path.end());
  const std::unique_ptr<FileSystem> files = CreateLocalFileSystem();
  {
    MessageBoxWatcher watcher;
    // The parent "none" does not exist, so Windows reports error 3, path not found. The code is
    // returned whether or not the message is wanted.
    EXPECT_EQ(vi::MakeDirectory(path16, false, *files, &ShowPlainMessage), 3);
    // Leaves the watcher time to catch a box that should not have appeared.
    Sleep(300);
    EXPECT_EQ(watcher.Seen(), L"");
  }
  {
    MessageBoxWatcher watcher;
    EXPECT_EQ(vi::MakeDirectory(path16, true, *files, &ShowPlainMessage), 3);
    EXPECT_EQ(watcher.Seen(), L"Error mkdir  " + path + L"  IO: 3");
  }
}

}  // namespace
}  // namespace vi::ui
