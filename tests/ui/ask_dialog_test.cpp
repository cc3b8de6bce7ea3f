// The ask dialog's real window, shown by AskDialog on a thread of its own and driven by window
// messages as a user would drive it.

#include "app/ask/ask_dialog.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/ask/ask_ids.h"
#include "core/install/active_instances.h"
#include "core/language/language.h"
#include "core/ui/modal_result.h"
#include "platform/local_file_system.h"
#include "ui/ask_runner.h"
#include "ui/scratch_folders.h"
#include "ui/window_driver.h"

namespace vi::ui {
namespace {

using Lines = std::vector<std::wstring>;

// Opens the ask dialog through an AskRunner, checks its texts, layout and focus from the test
// thread, then answers it by clicks, keys or close messages and compares the answer that comes
// back. The fixture keeps the current runner and window, and the helpers act on that window. A
// test that asks several times ends each dialog and takes its result before the next one replaces
// the runner. The last two tests give the runner a function of their own, to add an owner window
// or the active-instances confirmation around the dialog.
std::wstring Wide(std::u16string_view text) { return {text.begin(), text.end()}; }

// Ask fills both fields. A test that emplaces its own runner must set form_ itself, because
// Control, StillAsking and PressKey all work on form_.
class AskDialogWindow : public ::testing::Test {
 protected:
  // Opens the dialog and waits for its window.
  void Ask(std::u16string caption, std::u16string message, std::u16string abortCaption,
           std::uint8_t mode, Language language = Language::English) {
    // The lambda captures copies because Ask returns while the dialog is still open, when its
    // parameters are gone.
    runner_.emplace(
        [=] { return AskDialog(nullptr, language, caption, message, abortCaption, mode); });
    form_ = runner_->WaitForForm();
    if (form_ == nullptr) {
      const std::wstring failure = runner_->Failure();
      // Throws instead of asserting: a fatal assertion would only leave this helper, and the test
      // would go on with a null window.
      throw std::runtime_error("no ask window appeared: " +
                               std::string(failure.begin(), failure.end()));
    }
  }

  HWND Control(int id) const { return GetDlgItem(form_, id); }
  // True when the dialog is still shown a while after the keys posted to it.
  bool StillAsking() const { return !runner_->Result(500).has_value() && IsWindowVisible(form_); }
  // Posts a key to the control with the focus, as the keyboard would.
  void PressKey(WPARAM key) const { PostMessageW(FocusOf(form_), WM_KEYDOWN, key, 0); }

  std::optional<AskRunner> runner_;
  HWND form_{};
};

TEST_F(AskDialogWindow, ShowsTheCaptionOfTheLanguageAndOneMarkupLinePerField) {
  // English is the third caption field. In the message, the empty field between the two bars stays
  // as an empty line, while the bar at the end adds none. The literal is broken after \x10 because
  // the b of "bold" is a hex digit and would be read as part of the escape.
  Ask(u"Achtung|Attention|Caution",
      u"first|\x10"
      u"bold\x11 rest||last|",
      u"", 0);
  EXPECT_EQ(Text(form_), L"Caution");
  EXPECT_EQ(ListLines(Control(ask_ids::kLbox)), (Lines{L"first",
                                                       L"\x10"
                                                       L"bold\x11 rest",
                                                       L"", L"last"}));
  EXPECT_EQ(Send(Control(ask_ids::kLbox), LB_GETITEMHEIGHT), Scaled(21));
  EXPECT_EQ(Text(Control(ask_ids::kOkBtn)), L"OK");
  EXPECT_EQ(Text(Control(ask_ids::kNoBtn)), L"No");
}

TEST_F(AskDialogWindow, IsAFixedDialogOnTopInTheMiddleOfTheScreenWithItsDesignedControls) {
  Ask(u"Frage", u"line", u"", 0);
  // A client rectangle starts at 0,0, so right and bottom are its width and height.
  RECT client{};
  GetClientRect(form_, &client);
  EXPECT_EQ(client.right, Scaled(478));
  EXPECT_EQ(client.bottom, Scaled(139));
  const LONG style = GetWindowLongW(form_, GWL_STYLE);
  const LONG exStyle = GetWindowLongW(form_, GWL_EXSTYLE);
  EXPECT_TRUE(style & WS_SYSMENU);
  EXPECT_FALSE(style & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX));
  EXPECT_TRUE(exStyle & WS_EX_TOPMOST);
  EXPECT_TRUE(exStyle & WS_EX_DLGMODALFRAME);
  RECT frame{};
  GetWindowRect(form_, &frame);
  // Left plus right is twice the window's centre, which equals the screen width when centred. One
  // pixel is allowed for rounding: a window 485 wide on a screen of 1920 may stand at 717 to 1202,
  // which adds up to 1919.
  EXPECT_LE(std::abs(frame.left + frame.right - GetSystemMetrics(SM_CXSCREEN)), 1);
  EXPECT_LE(std::abs(frame.top + frame.bottom - GetSystemMetrics(SM_CYSCREEN)), 1);
  // Bounds are left, top, width and height as designed; the loop scales each number before
  // comparing.
  const struct {
    int id;
    Box bounds;
  } places[] = {
      {ask_ids::kOkBtn, {100, 89, 81, 41}},
      {ask_ids::kNoBtn, {293, 89, 81, 41}},
      {ask_ids::kLbox, {12, 37, 453, 50}},
  };
  for (const auto& place : places) {
    const Box b = place.bounds;
    EXPECT_EQ(BoundsInParent(Control(place.id)),
              (Box{Scaled(b.left), Scaled(b.top), Scaled(b.width), Scaled(b.height)}))
        << "control " << place.id;
  }
}

TEST_F(AskDialogWindow, ModeArrangesButtonsAndStartingFocus) {
  // Modes 0, 1 and 4 share one arrangement and differ only in the starting focus. Mode 2 puts
  // Abort to the left of OK. Modes 3 and 7 hide No and move OK to 211.
  const struct {
    std::uint8_t mode;
    int okLeft;
    bool noShown;
    int abortLeft;
    int focus;
  } rows[] = {
      {0, 100, true, 182, ask_ids::kOkBtn}, {1, 100, true, 182, ask_ids::kLbox},
      {2, 211, true, 100, ask_ids::kLbox},  {3, 211, false, 182, ask_ids::kLbox},
      {4, 100, true, 182, ask_ids::kNoBtn}, {7, 211, false, 182, ask_ids::kLbox},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::Message() << "mode " << int{row.mode});
    // The Abort caption must not be empty here, since without one the button stays hidden and its
    // place could not be checked as shown.
    Ask(u"Frage", u"line", u"Skip", row.mode);
    EXPECT_EQ(BoundsInParent(Control(ask_ids::kOkBtn)).left, Scaled(row.okLeft));
    EXPECT_EQ(IsShown(Control(ask_ids::kNoBtn)), row.noShown);
    EXPECT_TRUE(IsShown(Control(ask_ids::kAbortBtn)));
    EXPECT_EQ(BoundsInParent(Control(ask_ids::kAbortBtn)).left, Scaled(row.abortLeft));
    EXPECT_EQ(FocusOf(form_), Control(row.focus));
    // Ends this dialog before the next row opens its own, and checks that closing gives the same
    // answer in each mode listed.
    Send(form_, WM_CLOSE);
    EXPECT_EQ(runner_->Result(), ModalAnswer::Closed);
  }
}

TEST_F(AskDialogWindow, EnterPressesTheFocusedButtonAndEscPressesNoWhereNoIsTheCancelButton) {
  // Enter follows the focus, so its answer changes between modes 0 and 4, while Esc gives No in
  // both.
  const struct {
    std::uint8_t mode;
    WPARAM key;
    ModalAnswer result;
  } rows[] = {
      {0, VK_RETURN, ModalAnswer::Ok},  // focus on OK
      {0, VK_ESCAPE, ModalAnswer::No},
      {4, VK_RETURN, ModalAnswer::No},  // focus on No
      {4, VK_ESCAPE, ModalAnswer::No},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::Message() << "mode " << int{row.mode} << ", key " << row.key);
    Ask(u"Frage", u"line", u"", row.mode);
    PressKey(row.key);
    EXPECT_EQ(runner_->Result(), row.result);
  }
}

TEST_F(AskDialogWindow, WithoutCancelButtonEscAndEnterOnTheListDoNothingAndTheCloseBoxGivesTwo) {
  for (const std::uint8_t mode : {1, 3}) {
    SCOPED_TRACE(testing::Message() << "mode " << int{mode});
    Ask(u"Frage", u"line", u"", mode);
    // PressKey posts to the focused control, so the keys below test the list only if the focus is
    // there.
    ASSERT_EQ(FocusOf(form_), Control(ask_ids::kLbox));
    PressKey(VK_ESCAPE);
    PressKey(VK_RETURN);
    // One wait covers both keys: had either closed the dialog, a result would be there.
    EXPECT_TRUE(StillAsking());
    Send(form_, WM_SYSCOMMAND, SC_CLOSE);
    EXPECT_EQ(runner_->Result(), ModalAnswer::Closed);
  }
}

TEST_F(AskDialogWindow, EachButtonGivesItsModalResult) {
  const struct {
    int button;
    ModalAnswer result;
  } rows[] = {
      {ask_ids::kOkBtn, ModalAnswer::Ok},
      {ask_ids::kNoBtn, ModalAnswer::No},
      {ask_ids::kAbortBtn, ModalAnswer::Abort},
  };
  for (const auto& row : rows) {
    Ask(u"Frage", u"line", u"Skip", 0);
    Send(Control(row.button), BM_CLICK);
    EXPECT_EQ(runner_->Result(), row.result) << "button " << row.button;
  }
}

TEST_F(AskDialogWindow, AbortButtonStaysHiddenWithoutCaptionAndShowsAtMostFiftyCharacters) {
  Ask(u"Frage", u"line", u"", 0);
  EXPECT_FALSE(IsShown(Control(ask_ids::kAbortBtn)));
  Send(form_, WM_CLOSE);
  ASSERT_TRUE(runner_->Result().has_value());

  // The 60 characters are 10 digits, 26 small letters and 24 capitals, so the 50 that are shown
  // end with the capital N.
  const std::u16string sixty = u"0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWX";
  Ask(u"Frage", u"line", sixty, 0);
  EXPECT_TRUE(IsShown(Control(ask_ids::kAbortBtn)));
  EXPECT_EQ(Text(Control(ask_ids::kAbortBtn)), Wide(sixty.substr(0, 50)));
  Send(Control(ask_ids::kAbortBtn), BM_CLICK);
  EXPECT_EQ(runner_->Result(), ModalAnswer::Abort);
}

TEST_F(AskDialogWindow, SystemMenuCloseAndAltF4GiveTwo) {
  const struct {
    const char* how;
    bool toFocus;  // sent to the control with the focus, else to the window
    UINT message;
    WPARAM wparam;
    LPARAM lparam;
  } rows[] = {
      {"system menu", false, WM_SYSCOMMAND, SC_CLOSE, 0},
      {"Alt+F4", true, WM_SYSKEYDOWN, VK_F4, LPARAM{1} << 29},  // bit 29: Alt is down
  };
  for (const auto& row : rows) {
    Ask(u"Frage", u"line", u"", 0);
    // Posted, not sent, so that the message passes through the dialog's message loop as real input
    // does; a sent message would go straight to the window procedure.
    PostMessageW(row.toFocus ? FocusOf(form_) : form_, row.message, row.wparam, row.lparam);
    EXPECT_EQ(runner_->Result(), ModalAnswer::Closed) << row.how;
  }
}

TEST_F(AskDialogWindow, NoButtonCaptionFollowsTheLanguage) {
  const struct {
    Language language;
    // The window text keeps the ampersand that marks an access key, so the German caption is
    // compared with it.
    const wchar_t* caption;
  } rows[] = {{Language::German, L"&Nein"}, {Language::French, L"Non"}, {Language::English, L"No"}};
  for (const auto& row : rows) {
    Ask(u"Frage|Question|Question", u"line", u"", 0, row.language);
    EXPECT_EQ(Text(Control(ask_ids::kNoBtn)), row.caption)
        << "language " << PositionOf(row.language);
    Send(form_, WM_CLOSE);
    ASSERT_TRUE(runner_->Result().has_value());
  }
}

TEST_F(AskDialogWindow, OwnerTakesNoInputWhileTheDialogIsOpenAndIsActiveAgainAfter) {
  HWND owner{};
  bool enabledAfter = false, activeAfter = false;
  // The owner is created inside the runner's function because a window belongs to the thread that
  // creates it, and GetActiveWindow sees only the calling thread's windows. Both flags are read
  // before the owner is destroyed.
  runner_.emplace([&] {
    owner = CreateWindowExW(0, L"STATIC", L"owner", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr,
                            nullptr, nullptr, nullptr);
    const ModalAnswer result = AskDialog(owner, Language::German, u"Frage", u"line", u"", 0);
    enabledAfter = IsWindowEnabled(owner);
    activeAfter = GetActiveWindow() == owner;
    DestroyWindow(owner);
    return result;
  });
  form_ = runner_->WaitForForm();
  ASSERT_NE(form_, nullptr);
  EXPECT_EQ(GetWindow(form_, GW_OWNER), owner);
  EXPECT_FALSE(IsWindowEnabled(owner));
  Send(Control(ask_ids::kOkBtn), BM_CLICK);
  // The result exists only once the runner's function has returned, so the two flags it sets by
  // reference must be read after this line.
  EXPECT_EQ(runner_->Result(), ModalAnswer::Ok);
  EXPECT_TRUE(enabledAfter);
  EXPECT_TRUE(activeAfter);
}

// The active-instance confirmation asks through the real dialog while the list file has lines.
TEST_F(AskDialogWindow, ActiveInstancesAreAskedForWithTheirCountUntilNoneAreLeft) {
  ScratchFolders folders;
  const std::wstring folder = folders.Make(TemporaryFolderName(L"vi-ask-"));
  const std::wstring listFile = folder + L"\\" + Wide(kActiveInstancesFile);
  const auto writeList = [&](const char* content) {
    // The temporary stream closes at the end of the statement, so the content is complete before
    // the next step. Binary mode keeps \r\n from being written as \r\r\n.
    std::ofstream(std::filesystem::path(listFile), std::ios::binary) << content;
  };
  writeList("pc1\r\npc2\r\npc3\r\n");
  bool confirmed = false;
  // The answer returned here is fixed and only signals the end; what the confirmation decided is
  // kept in confirmed.
  runner_.emplace([&] {
    const auto files = CreateLocalFileSystem();
    const std::u16string path(listFile.begin(), listFile.end());
    confirmed =
        ConfirmNoActiveInstances(path, Language::English, *files, [](auto caption, auto message) {
          return AskDialog(nullptr, Language::English, caption, message, u"", 0);
        });
    return ModalAnswer::Ok;
  });
  form_ = runner_->WaitForForm();
  ASSERT_NE(form_, nullptr);
  EXPECT_EQ(Text(form_), L"3x active");
  EXPECT_EQ(ListLines(Control(ask_ids::kLbox)),
            (Lines{L"\x10"
                   L"Close the application\x11 on all devices - ready ?",
                   L"\x03\x08No: Message is incorrect"}));
  EXPECT_EQ(FocusOf(form_), Control(ask_ids::kOkBtn));

  // The list shrinks before OK is clicked, so the second caption shows 1x only if the file is read
  // again for each question.
  writeList("pc1\r\n");
  Send(Control(ask_ids::kOkBtn), BM_CLICK);
  const HWND first = form_;
  // The first window is passed along so that the wait is for a different one.
  form_ = runner_->WaitForForm(first);
  ASSERT_NE(form_, nullptr);
  EXPECT_EQ(Text(form_), L"1x active");

  PressKey(VK_ESCAPE);
  ASSERT_TRUE(runner_->Result().has_value());
  // Esc answers No while the list still holds one line: the confirmation nevertheless gives true,
  // and the list file is gone afterwards.
  EXPECT_TRUE(confirmed);
  EXPECT_EQ(GetFileAttributesW(listFile.c_str()), INVALID_FILE_ATTRIBUTES);
}

}  // namespace
}  // namespace vi::ui
