#pragma once
// Fonts as the windows are designed: a face and a height in pixels at 96 dots per inch.

#include <windows.h>

#include "app/toolkit/gdi_handles.h"

namespace vi {

// A regular font of that face, its character height scaled to the screen.
FontHandle DesignedFont(const wchar_t* face, int pixels, BYTE charSet = DEFAULT_CHARSET);

}  // namespace vi
