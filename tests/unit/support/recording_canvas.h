#pragma once
// A canvas that draws nothing but records every piece of text it is asked to measure and draw,
// with the font in force at that moment.

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "core/render/canvas.h"
#include "core/text/convert.h"

namespace vi {

struct FontState {
  Rgb color = 0x202020;
  int size = 10;
  unsigned style = kStyleNone;
  std::u16string name = u"Calibri";

  bool operator==(const FontState&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const FontState& font) {
  return out << "{color " << std::hex << font.color << std::dec << ", size " << font.size
             << ", style " << font.style << ", " << Utf16ToUtf8(font.name) << "}";
}

struct DrawnText {
  int x;
  int y;
  std::u16string text;
  FontState font;

  bool operator==(const DrawnText&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const DrawnText& drawn) {
  return out << "\"" << Utf16ToUtf8(drawn.text) << "\" at (" << drawn.x << ", " << drawn.y
             << ") in " << drawn.font;
}

class RecordingCanvas : public Canvas {
 public:
  RecordingCanvas() = default;
  explicit RecordingCanvas(FontState start) : font(std::move(start)) {}

  Rgb FontColor() const override { return font.color; }
  void SetFontColor(Rgb color) override { font.color = color; }
  void SetFontSize(int points) override { font.size = points; }
  void SetFontStyle(unsigned styles) override { font.style = styles; }
  void SetFontName(std::u16string_view face) override { font.name = face; }

  int TextWidth(std::u16string_view text) override {
    measured.emplace_back(text);
    return width(text, font);
  }
  void TextOutAt(int x, int y, std::u16string_view text) override {
    drawn.push_back({x, y, std::u16string(text), font});
  }

  // The texts drawn, in drawing order.
  std::u16string DrawnTexts() const {
    std::u16string all;
    for (const DrawnText& piece : drawn) all += piece.text;
    return all;
  }

  FontState font;
  // Advance width of a text in a font; 10 pixels a unit unless a test says otherwise.
  std::function<int(std::u16string_view, const FontState&)> width =
      [](std::u16string_view text, const FontState&) { return 10 * static_cast<int>(text.size()); };
  std::vector<std::u16string> measured;
  std::vector<DrawnText> drawn;
};

}  // namespace vi
