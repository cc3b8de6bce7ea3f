#include "app/toolkit/designed_font.h"

#include "app/toolkit/scaled.h"

namespace vi {

FontHandle DesignedFont(const wchar_t* face, int pixels, BYTE charSet) {
  return FontHandle(CreateFontW(-Scaled(pixels), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, charSet,
                                OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                DEFAULT_PITCH | FF_DONTCARE, face));
}

}  // namespace vi
