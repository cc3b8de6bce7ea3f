#pragma once
// The markup renderer's canvas on a GDI device context: the font is rebuilt from its parts when
// one changes, and the context gets its original font back when the canvas goes.

#include <windows.h>

#include "app/toolkit/gdi_handles.h"
#include "core/render/canvas.h"

namespace vi {

class GdiCanvas : public Canvas {
 public:
  // Starts with `font`, the text colour and the brush colour that fills text cells and rectangles.
  GdiCanvas(HDC dc, HFONT font, COLORREF textColor, COLORREF brushColor);

  Rgb FontColor() const override;
  void SetFontColor(Rgb color) override;
  void SetFontSize(int points) override;
  void SetFontStyle(unsigned styles) override;
  void SetFontName(std::u16string_view face) override;
  int TextWidth(std::u16string_view text) override;
  void TextOutAt(int x, int y, std::u16string_view text) override;

  // Fills a rectangle with the brush colour.
  void FillRect(const RECT& rect);

 private:
  void SelectFont();

  HDC dc_;
  LOGFONTW logFont_{};
  COLORREF textColor_;
  COLORREF brushColor_;
  FontHandle font_;  // the font built by the canvas; declared before the selection, outlives it
  ScopedSelection selection_;
};

}  // namespace vi
