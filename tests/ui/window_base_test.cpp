// The window base under a window whose controls cannot be created.

#include "app/toolkit/window_base.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <thread>

#include "core/session/exit_code.h"
#include "ui/process_windows.h"

namespace vi::ui {
namespace {

constexpr wchar_t kClass[] = L"ViFailingControlsWindow";

// Creates its window and then a control that cannot be created.
class FailingControlsWindow : public WindowBase {
 public:
  FailingControlsWindow() {
    Create({kClass, COLOR_BTNFACE}, 0, WS_OVERLAPPEDWINDOW, L"failing", {200, 100}, nullptr);
    RequireControl(CreateWindowExW(0, L"NoSuchControlClass", L"", WS_CHILD, 0, 0, 10, 10, Handle(),
                                   nullptr, GetModuleHandleW(nullptr), nullptr));
  }
};

// The first error box another process shows under this program's title, within ten seconds;
// its text, after it was closed.
std::wstring CloseTheOtherProcessesErrorBox() {
  for (int tries = 0; tries < 200; ++tries) {
    for (HWND box = nullptr; (box = FindWindowExW(nullptr, box, kMessageBoxClass, L"ui_tests"));) {
      DWORD processId = 0;
      GetWindowThreadProcessId(box, &processId);
      if (processId == GetCurrentProcessId()) continue;
      const std::wstring text = MessageBoxText(box);
      CloseMessageBox(box);
      return text;
    }
    Sleep(50);
  }
  return L"no error box appeared";
}

// No window can go on without its controls: the program shows why and ends as a failed run.
TEST(WindowBaseDeathTest, AControlThatCannotBeCreatedEndsTheProgramAfterTheErrorBox) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  std::wstring shown;
  std::thread closer([&] { shown = CloseTheOtherProcessesErrorBox(); });
  EXPECT_EXIT(FailingControlsWindow(),
              ::testing::ExitedWithCode(static_cast<int>(ExitCode::Failed)), "");
  closer.join();
  EXPECT_EQ(shown, L"Ein Steuerelement kann nicht erzeugt werden.");
}

}  // namespace
}  // namespace vi::ui
