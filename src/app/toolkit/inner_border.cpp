#include "app/toolkit/inner_border.h"

#include "app/toolkit/gdi_handles.h"
#include "app/toolkit/scaled.h"

namespace vi {
namespace {

constexpr int kInnerBorder = 2;

void PaintInnerBorder(HWND window, int color) {
  RECT frame{}, client{};
  GetWindowRect(window, &frame);
  GetClientRect(window, &client);
  MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&client), 2);
  OffsetRect(&client, -frame.left, -frame.top);
  RECT border = client;
  InflateRect(&border, Scaled(kInnerBorder), Scaled(kInnerBorder));
  const WindowDc dc(window, WindowDc::Area::WholeWindow);
  ExcludeClipRect(dc.get(), client.left, client.top, client.right, client.bottom);
  FillRect(dc.get(), &border, GetSysColorBrush(color));
}

}  // namespace

void AddInnerBorder(RECT& frame) {
  InflateRect(&frame, Scaled(kInnerBorder), Scaled(kInnerBorder));
}

std::optional<LRESULT> HandleInnerBorder(HWND window, UINT message, WPARAM wparam, LPARAM lparam,
                                         int color) {
  switch (message) {
    case WM_NCCALCSIZE: {
      const LRESULT result = DefWindowProcW(window, message, wparam, lparam);
      RECT& client = wparam ? reinterpret_cast<NCCALCSIZE_PARAMS*>(lparam)->rgrc[0]
                            : *reinterpret_cast<RECT*>(lparam);
      InflateRect(&client, -Scaled(kInnerBorder), -Scaled(kInnerBorder));
      return result;
    }
    case WM_NCPAINT:
    case WM_NCACTIVATE: {
      const LRESULT result = DefWindowProcW(window, message, wparam, lparam);
      PaintInnerBorder(window, color);
      return result;
    }
    default:
      return std::nullopt;
  }
}

}  // namespace vi
