#pragma once
// What a shell link is made of: its file's path and the four properties it carries. The platform
// looks up the well-known folders and writes the link.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/fs/file_system.h"

namespace vi {

// Where a link goes: 0 the desktop, 1 Send To, 2 the Start menu (each a value under the user's
// "Shell Folders"), 3 a folder the caller names; 4 and above nowhere.
using LinkLocation = std::uint8_t;
inline constexpr LinkLocation kLinkOnDesktop = 0;
inline constexpr LinkLocation kLinkInGivenFolder = 3;

// The registry value under "Software\MicroSoft\Windows\CurrentVersion\Explorer\Shell Folders" that
// names the folder of a location; empty for locations without a well-known folder.
std::u16string_view ShellFolderValueName(LinkLocation location);

// The link name + ".lnk"; without a name, the target's file name (after its last backslash or
// drive colon) with its extension replaced by ".lnk", or ".lnk" appended when it has none.
std::u16string LinkFileName(std::u16string_view linkName, std::u16string_view target);

// The target's directory: everything up to and including its last backslash or drive colon.
std::u16string_view DirectoryPart(std::u16string_view target);

struct ShellLinkPlan {
  Path linkPath;  // empty: no folder for the location, no link is written
  std::u16string target;
  std::u16string arguments;
  std::u16string description;
  std::u16string workingDirectory;
};

// The link for a target. For location 3 `subfolder` is the folder that receives the link; for
// the well-known locations `knownFolder` is their folder (as the registry gives it, empty when
// missing) and a non-empty `subfolder` lies inside it. An empty working directory means the
// target's directory.
ShellLinkPlan PlanShellLink(std::u16string_view linkName, std::u16string_view target,
                            LinkLocation location, std::u16string_view subfolder,
                            std::u16string_view workingDirectory, std::u16string_view arguments,
                            std::u16string_view description, std::u16string_view knownFolder);

// A desktop link named linkName + ".lnk" to folder\programName + ".exe", working in folder\.
ShellLinkPlan PlanProgramShortcut(std::u16string_view linkName, std::u16string_view programName,
                                  std::u16string_view folder, std::u16string_view arguments,
                                  std::u16string_view description,
                                  std::u16string_view desktopFolder);

// The product's desktop link for the target folder.
ShellLinkPlan PlanProductShortcut(std::u16string_view folder, std::u16string_view desktopFolder);

}  // namespace vi
