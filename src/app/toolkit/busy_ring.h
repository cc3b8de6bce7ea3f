#pragma once
// The round busy indicator: a ring of dots, one of them brighter, that moves on one dot a step.

#include <windows.h>

namespace vi {

inline constexpr int kBusyRingDots = 8;

// Draws the ring into `rect` on the button-face colour, the bright dot at `step` (counted
// clockwise from the top, modulo kBusyRingDots).
void DrawBusyRing(HDC dc, const RECT& rect, int step);

}  // namespace vi
