#pragma once
// The drawing surface the markup renderer needs: a font that can be changed piece by piece, and
// text measured and drawn one string at a time.

#include <cstdint>
#include <string_view>

namespace vi {

// Colours as 0xRRGGBB.
using Rgb = std::uint32_t;

enum FontStyle : unsigned {
  kStyleNone = 0,
  kStyleBold = 1,
  kStyleItalic = 2,
  kStyleUnderline = 4,
};

class Canvas {
 public:
  virtual ~Canvas() = default;
  virtual Rgb FontColor() const = 0;
  virtual void SetFontColor(Rgb color) = 0;
  virtual void SetFontSize(int points) = 0;
  // Replaces the whole set of styles (a combination of FontStyle values).
  virtual void SetFontStyle(unsigned styles) = 0;
  virtual void SetFontName(std::u16string_view face) = 0;
  // Advance width in pixels of the text in the current font.
  virtual int TextWidth(std::u16string_view text) = 0;
  // Draws the text with the top-left of its cell at (x, y), the cell painted in the brush colour.
  virtual void TextOutAt(int x, int y, std::u16string_view text) = 0;
};

}  // namespace vi
