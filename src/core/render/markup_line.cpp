#include "core/render/markup_line.h"

#include <cstddef>

namespace vi {

using namespace markup;

namespace {

constexpr std::uint16_t kPenXStep = 12;

bool TakesArgument(char16_t unit) {
  return unit == kSetSize || unit == kSetFace || unit == kSetColor || unit == kSetPenX;
}

std::u16string_view FaceFor(char16_t argument) {
  switch (argument) {
    case u'C':
      return u"Courier New";
    case u'V':
      return u"Verdana";
    default:
      return u"Arial";
  }
}

Rgb ColorFor(char16_t argument) {
  switch (argument) {
    case u'B':
      return 0x0000FF;
    case u'F':
      return 0xFF00FF;
    case u'G':
      return 0x008000;
    case u'R':
      return 0xFF0000;
    case u'W':
      return 0xFFFFFF;
    default:
      return 0x00FF00;
  }
}

// The state of drawing one line. Positions count from 1, as in the codes' description.
class LinePainter {
 public:
  LinePainter(std::u16string_view text, Canvas& canvas, std::uint16_t y)
      : text_(text), canvas_(canvas), y_(y), initialColor_(canvas.FontColor()) {}

  // Positions 1..last left to right from x. The bound is fixed here; a code that takes an
  // argument moves the position onto it.
  void Forward(std::size_t last, std::uint16_t x) {
    penX_ = x;
    for (std::size_t position = 1; position <= last; ++position) {
      position = Step(position, Direction::kForwards);
    }
  }

  // The end of the text down to position first, right-aligned at RightAlignEdge.
  void Backward(std::size_t first) {
    penX_ = RightAlignEdge;
    for (std::size_t position = text_.size(); position >= first; --position) {
      position = Step(position, Direction::kBackwards);
    }
  }

 private:
  enum class Direction { kForwards, kBackwards };

  // The unit one past the end reads as 0: that is the argument of a code ending the line.
  char16_t UnitAt(std::size_t position) const {
    return position <= text_.size() ? text_[position - 1] : u'\0';
  }

  // Handles the unit at position; returns the position of the argument it took, if any.
  std::size_t Step(std::size_t position, Direction direction) {
    const char16_t unit = UnitAt(position);
    if (TakesArgument(unit)) {
      position = direction == Direction::kForwards ? position + 1 : position - 1;
      ApplyArgumentCode(unit, UnitAt(position));
    } else if (!ApplyStyleCode(unit)) {
      DrawUnit(unit, direction);
    }
    return position;
  }

  void ApplyArgumentCode(char16_t code, char16_t argument) {
    switch (code) {
      case kSetSize:
        canvas_.SetFontSize(argument);
        break;
      case kSetFace:
        canvas_.SetFontName(FaceFor(argument));
        break;
      case kSetColor:
        canvas_.SetFontColor(ColorFor(argument));
        break;
      case kSetPenX:
        penX_ = static_cast<std::uint16_t>(argument * kPenXStep);
        break;
    }
  }

  // False when the unit is no style code.
  bool ApplyStyleCode(char16_t unit) {
    switch (unit) {
      case kBoldItalic:
        canvas_.SetFontStyle(kStyleBold | kStyleItalic);
        return true;
      case kUnderline:
        canvas_.SetFontStyle(kStyleUnderline);
        return true;
      case kBold:
        canvas_.SetFontStyle(kStyleBold);
        return true;
      case kPlain:
        canvas_.SetFontStyle(kStyleNone);
        canvas_.SetFontColor(initialColor_);
        return true;
      default:
        return false;
    }
  }

  // Each unit is measured and drawn on its own; the pen wraps at 16 bits.
  void DrawUnit(char16_t unit, Direction direction) {
    const std::u16string_view glyph(&unit, 1);
    const int width = canvas_.TextWidth(glyph);
    if (direction == Direction::kBackwards) {
      penX_ = static_cast<std::uint16_t>(penX_ - width);
      canvas_.TextOutAt(penX_, y_, glyph);
    } else {
      canvas_.TextOutAt(penX_, y_, glyph);
      penX_ = static_cast<std::uint16_t>(penX_ + width);
    }
  }

  std::u16string_view text_;
  Canvas& canvas_;
  const std::uint16_t y_;
  const Rgb initialColor_;
  std::uint16_t penX_ = 0;
};

}  // namespace

std::u16string Bold(std::u16string_view text) { return kBold + std::u16string(text) + kPlain; }

bool IsDrawingCode(char16_t unit) {
  return TakesArgument(unit) || unit == kSplit || unit == kBoldItalic || unit == kUnderline ||
         unit == kBold || unit == kPlain;
}

void DrawMarkupLine(std::u16string_view text, Canvas& canvas, std::uint16_t x, std::uint16_t y) {
  LinePainter painter(text, canvas, y);
  const std::size_t found = text.find(kSplit);
  if (found == std::u16string_view::npos) {
    painter.Forward(text.size(), x);
    return;
  }
  const std::size_t split = found + 1;
  painter.Forward(split - 1, x);
  painter.Backward(split + 1);
}

}  // namespace vi
