#pragma once
// The core's UTF-16 strings at the Win32 seam, where wchar_t is one UTF-16 code unit.

#include <windows.h>

#include <string>
#include <string_view>

namespace vi {

static_assert(sizeof(wchar_t) == sizeof(char16_t), "wchar_t must be a UTF-16 code unit");

// A NUL-terminated view for the Win32 API.
inline const wchar_t* Wide(const std::u16string& text) {
  return reinterpret_cast<const wchar_t*>(text.c_str());
}

// The view's characters for the Win32 API: with its length, or alone where the view ends with a
// NUL (a literal, a catalogue text).
inline const wchar_t* WideData(std::u16string_view text) {
  return reinterpret_cast<const wchar_t*>(text.data());
}

inline std::u16string FromWide(const wchar_t* text, std::size_t length) {
  return {reinterpret_cast<const char16_t*>(text), length};
}

// A window's text (caption, label, edit field, check box).
std::u16string WindowText(HWND window);

}  // namespace vi
