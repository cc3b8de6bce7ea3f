#include "app/program/internet_settings.h"

#include <windows.h>

#include "app/toolkit/wide_text.h"
#include "core/text/convert.h"

namespace vi {
namespace {

constexpr wchar_t kKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings";

std::string TextValue(const wchar_t* name) {
  wchar_t text[1024];
  DWORD size = sizeof text;
  if (RegGetValueW(HKEY_CURRENT_USER, kKey, name, RRF_RT_REG_SZ, nullptr, text, &size) != 0) {
    return {};
  }
  return Utf16ToUtf8(FromWide(text, wcslen(text)));
}

}  // namespace

InternetSettings ReadInternetSettings() {
  DWORD enabled = 0;
  DWORD size = sizeof enabled;
  RegGetValueW(HKEY_CURRENT_USER, kKey, L"ProxyEnable", RRF_RT_REG_DWORD, nullptr, &enabled, &size);
  return {enabled != 0, TextValue(L"ProxyServer"), TextValue(L"ProxyOverride")};
}

}  // namespace vi
