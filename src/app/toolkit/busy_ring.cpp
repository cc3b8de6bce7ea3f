#include "app/toolkit/busy_ring.h"

#include "app/toolkit/gdi_handles.h"

namespace vi {
namespace {

// Where the dots sit, clockwise from the top, in hundredths of the ring's radius.
constexpr POINT kDots[kBusyRingDots] = {{0, -100}, {71, -71}, {100, 0},  {71, 71},
                                        {0, 100},  {-71, 71}, {-100, 0}, {-71, -71}};

}  // namespace

void DrawBusyRing(HDC dc, const RECT& rect, int step) {
  FillRect(dc, &rect, GetSysColorBrush(COLOR_BTNFACE));
  const int size = rect.right - rect.left;
  const int centreX = rect.left + size / 2, centreY = rect.top + size / 2;
  const int ring = size * 36 / 100, dot = size / 10;
  const ScopedSelection pen(dc, GetStockObject(NULL_PEN));
  const ScopedSelection brush(dc, GetStockObject(DC_BRUSH));
  for (int index = 0; index < kBusyRingDots; ++index) {
    const int x = centreX + ring * kDots[index].x / 100, y = centreY + ring * kDots[index].y / 100;
    SetDCBrushColor(dc, index == step % kBusyRingDots ? RGB(0, 120, 215) : RGB(190, 190, 190));
    Ellipse(dc, x - dot, y - dot, x + dot + 1, y + dot + 1);
  }
}

}  // namespace vi
