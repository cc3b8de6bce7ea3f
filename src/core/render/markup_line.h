#pragma once
// Draws one list line whose code units may carry drawing codes (font size, style, face, colour,
// pen position, and a split into a left part and a part right-aligned at RightAlignEdge).

#include <cstdint>
#include <string>
#include <string_view>

#include "core/render/canvas.h"

namespace vi {

constexpr std::uint16_t RightAlignEdge = 550;

// The drawing codes.
namespace markup {
// The first of these divides a line into its left part and its right-aligned part.
inline constexpr char16_t kSplit = 255;
// Codes that take the unit beside them as their argument.
inline constexpr char16_t kSetSize = 3;
inline constexpr char16_t kSetFace = 161;
inline constexpr char16_t kSetColor = 175;
inline constexpr char16_t kSetPenX = 253;
// Codes that stand alone.
inline constexpr char16_t kBoldItalic = 4;
inline constexpr char16_t kUnderline = 6;
inline constexpr char16_t kBold = 16;
inline constexpr char16_t kPlain = 17;
}  // namespace markup

// The text in bold, then back to plain type.
std::u16string Bold(std::u16string_view text);

// True for the units that the renderer takes as drawing codes, not as text.
bool IsDrawingCode(char16_t unit);

void DrawMarkupLine(std::u16string_view text, Canvas& canvas, std::uint16_t x, std::uint16_t y);

}  // namespace vi
