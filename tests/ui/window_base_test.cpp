// The window base under a window whose controls cannot be created.

#include "app/toolkit/window_base.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <stdexcept>

namespace vi::ui {
namespace {

constexpr wchar_t kClass[] = L"ViFailingControlsWindow";

// Creates its window, records the handle and every message it is handed, and then fails as a
// window whose control cannot be created does.
class FailingControlsWindow : public WindowBase {
 public:
  FailingControlsWindow(HWND& created, int& messagesSeen) : messagesSeen_(messagesSeen) {
    Create({kClass, COLOR_BTNFACE}, 0, WS_OVERLAPPEDWINDOW, L"failing", {200, 100}, nullptr);
    created = Handle();
    RequireControl(CreateWindowExW(0, L"NoSuchControlClass", L"", WS_CHILD, 0, 0, 10, 10, Handle(),
                                   nullptr, GetModuleHandleW(nullptr), nullptr));
  }

 private:
  LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override {
    ++messagesSeen_;
    return DefaultHandling(message, wparam, lparam);
  }

  int& messagesSeen_;
};

TEST(WindowBase, AWindowWhoseControlsCannotBeCreatedIsDestroyedAndHearsNothingAfter) {
  HWND created{};
  int messagesSeen = 0;
  EXPECT_THROW((FailingControlsWindow{created, messagesSeen}), std::exception);
  ASSERT_NE(created, nullptr);
  EXPECT_FALSE(IsWindow(created));
  EXPECT_EQ(FindWindowW(kClass, nullptr), nullptr);

  // The object is gone: nothing that still arrives for its handle may reach it.
  const int seenWhenGone = messagesSeen;
  SendMessageW(created, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"late"));
  MSG message{};
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
  EXPECT_EQ(messagesSeen, seenWhenGone);
}

}  // namespace
}  // namespace vi::ui
