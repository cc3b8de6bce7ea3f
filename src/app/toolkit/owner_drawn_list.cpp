// One item of an owner-drawn list of markup lines.

#include "app/toolkit/owner_drawn_list.h"

namespace vi {

void PaintListItem(const DRAWITEMSTRUCT& item, HFONT font, COLORREF textColor, COLORREF backColor,
                   DrawListLine drawLine) {
  const bool selected = (item.itemState & ODS_SELECTED) != 0;
  {
    GdiCanvas canvas(item.hDC, font, selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : textColor,
                     selected ? GetSysColor(COLOR_HIGHLIGHT) : backColor);
    if (item.itemID == static_cast<UINT>(-1)) {
      canvas.FillRect(item.rcItem);
    } else {
      drawLine(canvas, static_cast<int>(item.itemID), item.rcItem);
    }
  }
  if ((item.itemState & ODS_FOCUS) != 0) DrawFocusRect(item.hDC, &item.rcItem);
}

}  // namespace vi
