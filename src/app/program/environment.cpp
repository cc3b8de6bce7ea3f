#include "app/program/environment.h"

#include <windows.h>

#include <algorithm>
#include <cwchar>

#include "app/toolkit/wide_text.h"

namespace vi {
namespace {

// Calls `read(buffer, capacity)` with a growing buffer until the whole text fits. `read` returns
// the length copied, or, when the buffer is too small, at least the capacity.
template <typename Read>
std::u16string ReadGrowing(Read read) {
  std::u16string text(MAX_PATH, u'\0');
  for (;;) {
    const DWORD length =
        read(reinterpret_cast<wchar_t*>(text.data()), static_cast<DWORD>(text.size()));
    if (length < text.size()) {
      text.resize(length);
      return text;
    }
    text.resize(std::max<std::size_t>(length + 1, text.size() * 2));
  }
}

}  // namespace

std::u16string ReadEnvironmentVariable(std::u16string_view name) {
  const std::u16string variable(name);
  return ReadGrowing([&](wchar_t* buffer, DWORD capacity) {
    return GetEnvironmentVariableW(Wide(variable), buffer, capacity);
  });
}

std::u16string CurrentDirectory() {
  return ReadGrowing(
      [](wchar_t* buffer, DWORD capacity) { return GetCurrentDirectoryW(capacity, buffer); });
}

std::u16string TemporaryFolder() {
  return ReadGrowing(
      [](wchar_t* buffer, DWORD capacity) { return GetTempPathW(capacity, buffer); });
}

std::u16string FullPath(std::u16string_view path) {
  const std::u16string relative(path);
  return ReadGrowing([&](wchar_t* buffer, DWORD capacity) {
    return GetFullPathNameW(Wide(relative), capacity, buffer, nullptr);
  });
}

std::u16string ProgramPath() {
  // GetModuleFileNameW fills the buffer to the brim when it is too small.
  return ReadGrowing([](wchar_t* buffer, DWORD capacity) {
    const DWORD length = GetModuleFileNameW(nullptr, buffer, capacity);
    return length + 1 >= capacity ? capacity : length;
  });
}

std::u16string ProgramFolder() {
  const std::u16string program = ProgramPath();
  return program.substr(0, program.rfind(u'\\') + 1);
}

std::u16string UiLanguageName() {
  wchar_t name[51] = {};
  VerLanguageNameW(GetUserDefaultUILanguage(), name, 50);
  return FromWide(name, wcsnlen(name, 50));
}

}  // namespace vi
