// The markup line renderer over any line, drawing on a recording canvas: it reads nothing past
// the text (which lies in a buffer of exactly its size), draws only units of the line, one at a
// time and never a drawing code, lays each part out without gaps or overlaps, and draws the left
// part as it would draw that part alone.

#include <algorithm>
#include <memory>

#include "core/render/markup_line.h"
#include "fuzz/fuzz_support.h"
#include "unit/support/recording_canvas.h"

namespace vi {
namespace {

constexpr char16_t kSplit = 255;
constexpr char16_t kSetPenX = 253;
constexpr char16_t kCodes[] = {3, 4, 6, 16, 17, 161, 175, 253};

// Widths that differ by unit and by font, so that a wrong font or unit shows in the positions.
int WidthOf(std::u16string_view text, const FontState& font) {
  return static_cast<int>(text[0] % 23) + font.size % 5 + static_cast<int>(font.style);
}

std::vector<DrawnText> Draw(std::u16string_view text, std::uint16_t x, std::uint16_t y) {
  RecordingCanvas canvas;
  canvas.width = WidthOf;
  DrawMarkupLine(text, canvas, x, y);
  for (const std::u16string& piece : canvas.measured)
    Require(piece.size() == 1, "one unit measured");
  return canvas.drawn;
}

// True when `drawn` (from `first`, `count` pieces) are units of `part`, in the order given.
bool DrawnInOrder(const std::vector<DrawnText>& drawn, std::size_t first, std::size_t count,
                  std::u16string_view part) {
  std::size_t at = 0;
  for (std::size_t i = first; i < first + count; ++i) {
    at = part.find(drawn[i].text[0], at);
    if (at == part.npos) return false;
    ++at;
  }
  return true;
}

// Each piece starts where the one before it ended (or, backwards, ends where it started).
bool Adjacent(const std::vector<DrawnText>& drawn, std::size_t first, std::size_t count,
              std::uint16_t edge, bool backwards) {
  std::uint16_t pen = edge;
  for (std::size_t i = first; i < first + count; ++i) {
    const auto width = static_cast<std::uint16_t>(WidthOf(drawn[i].text, drawn[i].font));
    if (backwards) pen = static_cast<std::uint16_t>(pen - width);
    if (drawn[i].x != pen) return false;
    if (!backwards) pen = static_cast<std::uint16_t>(pen + width);
  }
  return true;
}

}  // namespace
}  // namespace vi

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vi;
  FuzzedDataProvider input(data, size);
  const auto x = input.ConsumeIntegral<std::uint16_t>();
  const auto y = input.ConsumeIntegral<std::uint16_t>();
  const std::u16string units = ConsumeUnits(input, 4096);
  const auto buffer = std::make_unique<char16_t[]>(units.size());
  std::copy(units.begin(), units.end(), buffer.get());
  const std::u16string_view text(buffer.get(), units.size());

  const std::vector<DrawnText> drawn = Draw(text, x, y);
  Require(drawn.size() <= text.size(), "no more units drawn than the line has");
  for (const DrawnText& piece : drawn) {
    Require(piece.text.size() == 1 && piece.y == y, "one unit at a time, on the line's top");
    Require(std::ranges::find(kCodes, piece.text[0]) == std::end(kCodes), "no code is drawn");
  }

  const std::size_t split = std::min(text.find(kSplit), text.size());
  const std::u16string_view left = text.substr(0, split);
  const std::vector<DrawnText> leftAlone = Draw(left, x, y);
  Require(leftAlone.size() <= drawn.size() &&
              std::equal(leftAlone.begin(), leftAlone.end(), drawn.begin()),
          "the left part is drawn as it is drawn alone");
  const std::size_t rightCount = drawn.size() - leftAlone.size();
  Require(DrawnInOrder(drawn, 0, leftAlone.size(), left), "the left part is drawn forwards");
  std::u16string right(text.substr(std::min(split + 1, text.size())));
  std::reverse(right.begin(), right.end());
  Require(DrawnInOrder(drawn, leftAlone.size(), rightCount, right),
          "the right part is drawn backwards");
  Require(split < text.size() || rightCount == 0, "no right part without a split");

  if (text.find(kSetPenX) == text.npos) {
    Require(Adjacent(drawn, 0, leftAlone.size(), x, false), "the left part runs on from x");
    Require(Adjacent(drawn, leftAlone.size(), rightCount, RightAlignEdge, true),
            "the right part ends at the right edge");
  }
  return 0;
}
