#include "app/toolkit/gdi_canvas.h"

#include <algorithm>

#include "app/toolkit/wide_text.h"

namespace vi {
namespace {

COLORREF ToColorRef(Rgb color) {
  return RGB((color >> 16) & 0xFF, (color >> 8) & 0xFF, color & 0xFF);
}

Rgb ToRgb(COLORREF color) {
  return (Rgb{GetRValue(color)} << 16) | (Rgb{GetGValue(color)} << 8) | GetBValue(color);
}

}  // namespace

GdiCanvas::GdiCanvas(HDC dc, HFONT font, COLORREF textColor, COLORREF brushColor)
    : dc_(dc), textColor_(textColor), brushColor_(brushColor), selection_(dc, font) {
  GetObjectW(font, sizeof logFont_, &logFont_);
}

Rgb GdiCanvas::FontColor() const { return ToRgb(textColor_); }

void GdiCanvas::SetFontColor(Rgb color) { textColor_ = ToColorRef(color); }

void GdiCanvas::SetFontSize(int points) {
  logFont_.lfHeight = -MulDiv(points, GetDeviceCaps(dc_, LOGPIXELSY), 72);
  SelectFont();
}

void GdiCanvas::SetFontStyle(unsigned styles) {
  logFont_.lfWeight = (styles & kStyleBold) != 0 ? FW_BOLD : FW_NORMAL;
  logFont_.lfItalic = (styles & kStyleItalic) != 0;
  logFont_.lfUnderline = (styles & kStyleUnderline) != 0;
  SelectFont();
}

void GdiCanvas::SetFontName(std::u16string_view face) {
  const std::size_t length = std::min<std::size_t>(face.size(), LF_FACESIZE - 1);
  std::copy_n(WideData(face), length, logFont_.lfFaceName);
  logFont_.lfFaceName[length] = L'\0';
  SelectFont();
}

int GdiCanvas::TextWidth(std::u16string_view text) {
  SIZE size{};
  GetTextExtentPoint32W(dc_, WideData(text), static_cast<int>(text.size()), &size);
  return size.cx;
}

void GdiCanvas::TextOutAt(int x, int y, std::u16string_view text) {
  SetTextColor(dc_, textColor_);
  SetBkColor(dc_, brushColor_);
  SetBkMode(dc_, OPAQUE);
  ExtTextOutW(dc_, x, y, 0, nullptr, WideData(text), static_cast<UINT>(text.size()), nullptr);
}

void GdiCanvas::FillRect(const RECT& rect) {
  SetBkColor(dc_, brushColor_);
  ExtTextOutW(dc_, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
}

void GdiCanvas::SelectFont() {
  FontHandle font(CreateFontIndirectW(&logFont_));
  if (!font) return;
  SelectObject(dc_, font.get());
  font_ = std::move(font);  // the previous one is no longer selected and goes
}

}  // namespace vi
