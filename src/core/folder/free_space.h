#pragma once
// The free-space check that runs on every change of the target folder: what the label shows,
// whether the user is told that space is short, and whether installing may start.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/fs/file_system.h"

namespace vi {

inline constexpr std::u16string_view kNotEnoughFreeSpace = u"Not enough free space !";
inline constexpr std::u16string_view kDriveNotAvailable = u"drive not avail.";

// The upper-case form of a unit: ASCII letters, and the Latin-1 letters à â ä ç è é ê ë ì í î ï
// ô ö ù ú û ü; every other unit unchanged.
char16_t UpCaseLatin1(char16_t unit);

struct FreeSpaceCheck {
  // The label's new caption; nothing when the label keeps its caption.
  std::optional<std::u16string> label;
  // Show kNotEnoughFreeSpace in a message box (before acting on `enough`).
  bool showNotEnough = false;
  // More free space than required: installing may start.
  bool enough = false;
};

// The widest label the check gives with `requiredMb`, for a label sized once for every drive:
// that of a drive W: with 99999.1023 GB free.
std::u16string WidestFreeSpaceLabel(std::int32_t requiredMb);

// Checks the drive that the path's first character names (the root queried is that character as
// typed followed by ":\"). Sizes are whole MB (2^20 bytes), each between 0 and 2047; the space
// of `oldMb` counts as free since the installation replaces those files. Exactly the required
// space is not enough.
FreeSpaceCheck CheckFreeSpace(std::u16string_view path, std::int32_t requiredMb, std::int32_t oldMb,
                              FileSystem& files);

}  // namespace vi
