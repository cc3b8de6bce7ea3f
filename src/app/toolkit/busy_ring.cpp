#include "app/toolkit/busy_ring.h"

#include <cmath>

#include "app/toolkit/gdi_handles.h"

namespace vi {

void DrawBusyRing(HDC dc, const RECT& rect, int step) {
  FillRect(dc, &rect, GetSysColorBrush(COLOR_BTNFACE));
  const int size = rect.right - rect.left;
  const double centreX = rect.left + size / 2.0, centreY = rect.top + size / 2.0;
  const double ring = size * 0.36, dot = size * 0.1;
  const ScopedSelection pen(dc, GetStockObject(NULL_PEN));
  const ScopedSelection brush(dc, GetStockObject(DC_BRUSH));
  for (int index = 0; index < kBusyRingDots; ++index) {
    const double angle = 2 * 3.14159265358979 * index / kBusyRingDots;
    const double x = centreX + ring * std::sin(angle), y = centreY - ring * std::cos(angle);
    // The bright dot, and a tail that fades behind it.
    const int behind = (step - index + kBusyRingDots) % kBusyRingDots;
    const int level = behind < 3 ? 40 + 60 * behind : 210;
    SetDCBrushColor(dc, behind == 0 ? RGB(0, 120, 215) : RGB(level, level, level));
    Ellipse(dc, static_cast<int>(x - dot), static_cast<int>(y - dot), static_cast<int>(x + dot + 1),
            static_cast<int>(y + dot + 1));
  }
}

}  // namespace vi
