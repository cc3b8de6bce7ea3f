#pragma once
// Pictures of a window as it is on the screen, for a person to look at.

#include <windows.h>

#include <filesystem>

namespace vi::ui {

// Saves what the screen shows of the window (with its frame) as a 24-bit BMP file.
bool SaveScreenshot(HWND window, const std::filesystem::path& file);

// When the environment names a folder in VI_SCREENSHOT_DIR, saves the window there as `name`.bmp.
void SaveScreenshotIfAsked(HWND window, const wchar_t* name);

}  // namespace vi::ui
