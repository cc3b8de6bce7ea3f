#pragma once
// Fetching one file into the target folder without ever leaving it half replaced.

#include <string_view>

#include "core/fs/file_system.h"
#include "core/install/file_check.h"
#include "core/install/remote_files.h"
#include "core/install/settings.h"

namespace vi {

// What every download of a run shares.
struct DownloadContext {
  FileSystem& files;
  RemoteFiles& remote;
  const InstallerSettings& settings;
  const FileDigest& digest;
};

inline constexpr std::u16string_view kTargetExists = u"Die Zieldatei existiert bereits.";
// Appended to a file's name while it is being received.
inline constexpr std::u16string_view kPartialSuffix = u".download";

// Fetches "/" + name from the server into folder + name. The bytes go to a temporary file
// beside the destination, which replaces the destination only once the transfer is complete
// and the file's digest matches when the settings give one. Without `replace` an existing
// destination is left alone and the download fails. Throws InstallerError with the reason;
// then the destination is as it was and the temporary file is gone.
void DownloadInto(DownloadContext& context, const Path& folder, std::u16string_view name,
                  bool replace, const RemoteFiles::Progress& progress);

}  // namespace vi
