#include "app/program/settings_source.h"

#include <windows.h>

#include <string>

#include "app/program/environment.h"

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

Path SettingsFileBesideProgram() { return ProgramFolder() + u"VeltranoInst.ini"; }

Result<InstallerSettings> LoadInstallerSettings(FileSystem& files) {
  return LoadSettings(files, SettingsFileBesideProgram(), BuiltInSettings());
}

}  // namespace vi
