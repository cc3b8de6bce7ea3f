#include "app/toolkit/pictures.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "app/toolkit/scaled.h"

namespace vi {
namespace {

// Olive marks the transparent pixels; every picture's lower-left pixel has it.
constexpr COLORREF kTransparent = RGB(128, 128, 0);

// A small picture painted pixel by pixel, so that it looks the same on every system.
class Pixels {
 public:
  Pixels(int width, int height)
      : width_(width), height_(height), pixels_(width * height, kTransparent) {}

  int width() const { return width_; }
  int height() const { return height_; }
  COLORREF at(int x, int y) const { return pixels_[y * width_ + x]; }

  void Set(int x, int y, COLORREF color) {
    if (x >= 0 && y >= 0 && x < width_ && y < height_) pixels_[y * width_ + x] = color;
  }

  void FillRect(int left, int top, int right, int bottom, COLORREF color) {
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x) Set(x, y, color);
  }

  // The pixels whose centres lie inside the circle.
  void FillCircle(double cx, double cy, double radius, COLORREF color) {
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x) {
        const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
        if (dx * dx + dy * dy <= radius * radius) Set(x, y, color);
      }
  }

  void Line(int x0, int y0, int x1, int y1, COLORREF color) {
    const int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
    for (int i = 0; i <= steps; ++i) {
      Set(x0 + (x1 - x0) * i / std::max(steps, 1), y0 + (y1 - y0) * i / std::max(steps, 1), color);
    }
  }

  // A triangle pointing down, its top edge from left to right at `top`.
  void FillTriangleDown(int left, int right, int top, COLORREF color) {
    for (int row = 0; left + row <= right - row; ++row)
      Line(left + row, top + row, right - row, top + row, color);
  }

  // The pixels that are not transparent, in a light grey of their brightness.
  Pixels Greyed() const {
    Pixels grey = *this;
    for (COLORREF& pixel : grey.pixels_) {
      if (pixel == kTransparent) continue;
      const int luma =
          (GetRValue(pixel) * 30 + GetGValue(pixel) * 59 + GetBValue(pixel) * 11) / 100;
      const BYTE level = static_cast<BYTE>(128 + luma / 2);
      pixel = RGB(level, level, level);
    }
    return grey;
  }

 private:
  int width_;
  int height_;
  std::vector<COLORREF> pixels_;
};

// A bottom-up 32-bit device-independent bitmap of the pictures side by side, each scaled from
// 96 dots per inch to the screen's (every pixel of the bitmap takes the picture's pixel under it).
BitmapHandle ToBitmap(const std::vector<const Pixels*>& strip) {
  const int cell = Scaled(strip.front()->width());
  const int width = cell * static_cast<int>(strip.size());
  const int height = Scaled(strip.front()->height());
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  BitmapHandle bitmap(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!bitmap) return bitmap;
  auto* out = static_cast<std::uint32_t*>(bits);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const Pixels& picture = *strip[x / cell];
      const COLORREF pixel =
          picture.at(x % cell * picture.width() / cell, y * picture.height() / height);
      out[(height - 1 - y) * width + x] =
          (std::uint32_t{GetRValue(pixel)} << 16) | (GetGValue(pixel) << 8) | GetBValue(pixel);
    }
  return bitmap;
}

ImageListHandle ToImageList(const std::vector<const Pixels*>& strip) {
  const Pixels& first = *strip.front();
  ImageListHandle list(ImageList_Create(Scaled(first.width()), Scaled(first.height()),
                                        ILC_COLOR24 | ILC_MASK, static_cast<int>(strip.size()), 0));
  const BitmapHandle bitmap = ToBitmap(strip);
  if (list && bitmap)
    ImageList_AddMasked(list.get(), bitmap.get(), first.at(0, first.height() - 1));
  return list;
}

// A button takes the images in the order normal, hot, pressed, disabled, default, stylus-hot.
ImageListHandle TwoStatePicture(const Pixels& normal) {
  const Pixels disabled = normal.Greyed();
  return ToImageList({&normal, &normal, &normal, &disabled, &normal, &normal});
}

}  // namespace

ImageListHandle FolderPicture() {
  constexpr COLORREF outline = RGB(30, 100, 170), back = RGB(110, 175, 230),
                     front = RGB(150, 205, 250), shine = RGB(200, 230, 255);
  Pixels folder(28, 28);
  folder.FillRect(2, 5, 12, 9, outline);  // tab
  folder.FillRect(3, 6, 11, 9, back);
  folder.FillRect(2, 8, 26, 24, outline);  // body
  folder.FillRect(3, 9, 25, 23, back);
  folder.FillRect(2, 12, 26, 24, outline);  // front flap
  folder.FillRect(3, 13, 25, 23, front);
  folder.FillRect(4, 14, 24, 15, shine);
  return TwoStatePicture(folder);
}

ImageListHandle ShapesFacePicture() {
  Pixels face(16, 16);
  face.FillCircle(8, 8, 7.5, RGB(60, 60, 60));
  face.FillCircle(8, 8, 6.5, RGB(255, 245, 225));
  face.FillRect(3, 4, 6, 7, RGB(220, 0, 0));     // red square: left eye
  face.FillRect(8, 5, 13, 6, RGB(240, 190, 0));  // yellow cross: right eye
  face.FillRect(10, 3, 11, 8, RGB(240, 190, 0));
  face.FillTriangleDown(4, 12, 9, RGB(0, 70, 230));  // blue triangle: mouth
  return TwoStatePicture(face);
}

ImageListHandle LightBulbPicture() {
  constexpr COLORREF glass = RGB(255, 225, 40), glow = RGB(255, 250, 190), ray = RGB(255, 160, 0),
                     base = RGB(120, 120, 130);
  Pixels bulb(16, 16);
  bulb.Line(8, 0, 8, 1, ray);  // rays
  bulb.Line(2, 2, 3, 3, ray);
  bulb.Line(13, 2, 12, 3, ray);
  bulb.Line(0, 7, 1, 7, ray);
  bulb.Line(14, 7, 15, 7, ray);
  bulb.FillCircle(8, 7.5, 4.5, RGB(200, 150, 0));
  bulb.FillCircle(8, 7.5, 3.6, glass);
  bulb.FillRect(6, 5, 8, 7, glow);
  bulb.FillRect(6, 11, 11, 12, RGB(200, 150, 0));  // neck
  bulb.FillRect(6, 12, 11, 15, base);              // screw base
  bulb.Line(6, 13, 10, 13, RGB(180, 180, 190));
  return TwoStatePicture(bulb);
}

ImageListHandle CheckMarkPicture() {
  constexpr COLORREF dark = RGB(0, 100, 0), green = RGB(30, 170, 40);
  Pixels check(18, 18);
  for (int offset = 0; offset < 3; ++offset) {  // a stroke three pixels thick, outlined in dark
    check.Line(2, 9 + offset, 7, 14 + offset, green);
    check.Line(7, 14 + offset, 15, 4 + offset, green);
  }
  check.Line(2, 8, 7, 13, dark);
  check.Line(7, 13, 15, 3, dark);
  check.Line(2, 12, 7, 17, dark);
  check.Line(7, 17, 15, 7, dark);
  return TwoStatePicture(check);
}

ImageListHandle NoEntryPicture() {
  constexpr COLORREF red = RGB(200, 20, 20);
  Pixels sign(18, 18);
  sign.FillCircle(9, 9, 8.5, red);
  sign.FillCircle(9, 9, 5.6, kTransparent);
  for (int offset = -1; offset <= 1; ++offset) sign.Line(4 + offset, 4, 14 + offset, 14, red);
  return TwoStatePicture(sign);
}

ImageListHandle StopCrossPicture() {
  constexpr COLORREF red = RGB(210, 20, 20), white = RGB(255, 255, 255);
  Pixels stop(18, 18);
  for (int row = 0; row < 18; ++row) {  // an octagon: a square with its corners cut off
    const int cut = std::max(0, 5 - std::min(row, 17 - row));
    stop.FillRect(cut, row, 18 - cut, row + 1, red);
  }
  for (int offset = 0; offset <= 1; ++offset) {
    stop.Line(5 + offset, 5, 12 + offset, 12, white);
    stop.Line(12 + offset, 5, 5 + offset, 12, white);
  }
  return TwoStatePicture(stop);
}

}  // namespace vi
