#include "app/toolkit/scaled.h"

#include <windows.h>

namespace vi {

int Scaled(int pixels) {
  static const int dpi = [] {
    const HDC screen = GetDC(nullptr);
    const int value = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return value;
  }();
  return MulDiv(pixels, dpi, 96);
}

}  // namespace vi
