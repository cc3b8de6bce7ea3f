#pragma once
// Draws one list line whose code units may carry drawing codes (font size, style, face, colour,
// pen position, and a split into a left part and a part right-aligned at RightAlignEdge).

#include <cstdint>
#include <string_view>

#include "core/render/canvas.h"

namespace vi {

constexpr std::uint16_t RightAlignEdge = 550;

// True for the units that the renderer takes as drawing codes, not as text.
bool IsDrawingCode(char16_t unit);

void DrawMarkupLine(std::u16string_view text, Canvas& canvas, std::uint16_t x, std::uint16_t y);

}  // namespace vi
