#include "settings_source.h"

#include <windows.h>

#include <string>

namespace vi {
namespace {

// The settings resource, which lives as long as the program.
std::optional<std::string_view> BuiltInSettings() {
  HRSRC resource = FindResourceW(nullptr, L"VI_SETTINGS", MAKEINTRESOURCEW(10));  // RT_RCDATA
  if (resource == nullptr) return std::nullopt;
  HGLOBAL loaded = LoadResource(nullptr, resource);
  const void* data = loaded ? LockResource(loaded) : nullptr;
  if (data == nullptr) return std::nullopt;
  return std::string_view(static_cast<const char*>(data), SizeofResource(nullptr, resource));
}

}  // namespace

Path SettingsFileBesideProgram() {
  std::wstring program(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, program.data(), program.size());
    if (length < program.size()) {
      program.resize(length);
      break;
    }
    program.resize(program.size() * 2);
  }
  program.resize(program.find_last_of(L'\\') + 1);
  program += L"VeltranoInst.ini";
  return Path(program.begin(), program.end());
}

InstallerSettings LoadInstallerSettings(FileSystem& files) {
  return LoadSettings(files, SettingsFileBesideProgram(), BuiltInSettings());
}

}  // namespace vi
