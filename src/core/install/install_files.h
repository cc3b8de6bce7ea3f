#pragma once
// The files an installation fetches, in order.

#include <string_view>

namespace vi {

struct InstallFile {
  std::u16string_view name;
  // Replaces the file in the folder; the installation fails when this file cannot be fetched.
  // A file without it is fetched only when the folder does not hold it yet.
  bool required;
  // Base name of the dated copy made before the download; empty for none.
  std::u16string_view backupName;
};

inline constexpr InstallFile kInstallFiles[] = {
    {u"Veltrano.exe", true, u""},         {u"libeay32.dll", true, u""},
    {u"ssleay32.dll", true, u""},         {u"runArgs.txt", true, u"runArgs"},
    {u"dialBook.txt", true, u"dialBook"}, {u"paneSet.txt", true, u"paneSet"},
    {u"StampSet.exe", false, u""},        {u"BlankOut.exe", false, u""},
    {u"Sentinel.exe", false, u""},        {u"Sentinel_uninstall.exe", false, u""},
};

inline constexpr std::u16string_view kProgramFile = u"Veltrano.exe";

// The record of the installed release: its verified list, then the list's signature
// (core/trust/installed_release.h). Written with the files, never fetched under these names.
inline constexpr InstallFile kReleaseRecord[] = {{u"VeltranoInst.release", true, u""},
                                                 {u"VeltranoInst.release.sig", true, u""}};
// The installer's own files beside the product, written with it: its copy, which removes the
// product again (/UNINSTALL), and the names of the side tools it put there, one a line (a side
// tool that was there before belongs to the user).
inline constexpr InstallFile kInstallerCopy{u"VeltranoInst.exe", true, u""};
inline constexpr InstallFile kToolsRecord{u"VeltranoInst.tools", true, u""};

// Whether the installation puts a file of this name into the folder.
constexpr bool IsInstalledFileName(std::u16string_view name) {
  for (const InstallFile& file : kInstallFiles) {
    if (file.name == name) return true;
  }
  return name == kReleaseRecord[0].name || name == kReleaseRecord[1].name ||
         name == kInstallerCopy.name || name == kToolsRecord.name;
}

// A dated copy's name as the copy is made: a configuration file's base name, a blank, the stamp
// yymmdd-hhmmss and ".txt". A user's own "runArgs mine.txt" is none.
constexpr bool IsDatedCopyName(std::u16string_view name) {
  constexpr std::u16string_view kShape = u" 000000-000000.txt";  // a digit wherever 0 stands
  for (const InstallFile& file : kInstallFiles) {
    if (file.backupName.empty() || !name.starts_with(file.backupName)) continue;
    const std::u16string_view rest = name.substr(file.backupName.size());
    bool shaped = rest.size() == kShape.size();
    for (std::size_t i = 0; shaped && i < kShape.size(); ++i) {
      shaped = kShape[i] == u'0' ? rest[i] >= u'0' && rest[i] <= u'9' : rest[i] == kShape[i];
    }
    if (shaped) return true;
  }
  return false;
}

}  // namespace vi
