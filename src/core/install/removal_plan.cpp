#include "core/install/removal_plan.h"

#include "core/install/install_files.h"
#include "core/language/catalogue.h"
#include "core/text/convert.h"
#include "core/text/lines.h"
#include "core/trust/installed_release.h"

namespace vi {

bool NamesLine(std::string_view names, std::string_view name) {
  while (!names.empty()) {
    if (TakeLine(names) == name) return true;
  }
  return false;
}

std::vector<std::u16string> PlanRemoval(const ChecksumList& installed, std::string_view toolsRecord,
                                        bool removeConfig,
                                        const std::vector<std::u16string>& folderFiles) {
  std::vector<std::u16string> remove;
  for (const std::u16string& name : folderFiles) {
    // The records and the installer's own files are ours; its copy goes last, separately.
    bool ours = (IsInstalledFileName(name) && name != kInstallerCopy.name) ||
                (removeConfig && IsDatedCopyName(name));
    const std::string listed = Utf16ToUtf8(name);
    for (const InstallFile& file : kInstallFiles) {
      if (file.name != name) continue;
      // A file of the installation's list only where the installed release lists it.
      ours = ListedDigest(installed, listed) != nullptr &&
             (!file.backupName.empty() ? removeConfig
                                       : file.required || NamesLine(toolsRecord, listed));
    }
    if (ours) remove.push_back(name);
  }
  return remove;
}

Result<RemovalPlan> PlanFolderRemoval(FileSystem& files, Crypto& crypto, const TrustedKeys& keys,
                                      const Path& folder, bool removeConfig) {
  Result<ReleaseList> installed = ReadInstalledRelease(files, crypto, keys, folder);
  if (!installed) return installed.error();
  std::string tools;
  files.ReadAtMost(folder + std::u16string(kToolsRecord.name), kMaxChecksumList, tools);
  return RemovalPlan{std::move(installed->header.version),
                     PlanRemoval(installed->files, tools, removeConfig, files.FileNames(folder))};
}

std::u16string RemovalLine(Language language, const RemovalPlan& plan, const Path& folder) {
  return std::u16string(TextOf(language, Text::RemovalLead)) + Utf8ToUtf16(plan.version) +
         std::u16string(TextOf(language, Text::RemovalFrom)) + folder;
}

}  // namespace vi
