#pragma once
// Designed pixels (at 96 dots per inch) on the screen at hand.

namespace vi {

// Pixels at 96 dots per inch, scaled to the screen.
int Scaled(int pixels);

// Left, top, width and height of a control within the client area, in pixels: as designed at
// 96 dots per inch, or scaled.
struct Bounds {
  int left, top, width, height;
};

}  // namespace vi
