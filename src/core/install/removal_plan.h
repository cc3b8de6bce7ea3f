#pragma once
// What an uninstall takes out of the target folder: exactly what the installation put there,
// as the installed release's record and the record of the side tools it installed say.

#include <string>
#include <string_view>
#include <vector>

#include "core/fs/file_system.h"
#include "core/language/language.h"
#include "core/trust/checksum_list.h"
#include "core/trust/crypto.h"
#include "core/trust/release_list.h"

namespace vi {

// The names, among `folderFiles`, of the files to remove: the product's files that the release
// lists, the side tools named in `toolsRecord` (the content of kToolsRecord), the records, and
// with `removeConfig` the configuration files and their dated copies. The installer's copy of
// itself is not among them: it goes last, once its process has ended. Everything else stays.
std::vector<std::u16string> PlanRemoval(const ChecksumList& installed, std::string_view toolsRecord,
                                        bool removeConfig,
                                        const std::vector<std::u16string>& folderFiles);

struct RemovalPlan {
  std::string version;  // the installed release's
  std::vector<std::u16string> remove;
};

// The plan for `folder` (which ends with a backslash), from its files and records; fails, and
// nothing may be removed, when the installed release's record is missing or does not verify.
Result<RemovalPlan> PlanFolderRemoval(FileSystem& files, Crypto& crypto, const TrustedKeys& keys,
                                      const Path& folder, bool removeConfig);

// The line that names what the uninstaller removes: the version and the folder.
std::u16string RemovalLine(Language language, const RemovalPlan& plan, const Path& folder);

// Whether the names, one a line, hold `name`.
bool NamesLine(std::string_view names, std::string_view name);

}  // namespace vi
