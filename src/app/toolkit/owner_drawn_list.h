#pragma once
// One item of an owner-drawn list of markup lines, painted the way a list prepares it.

#include <windows.h>

#include "app/toolkit/gdi_canvas.h"
#include "core/function_ref.h"

namespace vi {

using DrawListLine = FunctionRef<void(GdiCanvas& canvas, int index, const RECT& rect)>;

// Paints the item on a canvas with the list's font and colours (the highlight colours for the
// selected line): an empty list's area is only filled, a line is drawn by `drawLine`; the focus
// frame comes last.
void PaintListItem(const DRAWITEMSTRUCT& item, HFONT font, COLORREF textColor, COLORREF backColor,
                   DrawListLine drawLine);

}  // namespace vi
