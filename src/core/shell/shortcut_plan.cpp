#include "core/shell/shortcut_plan.h"
#include "core/text/convert.h"

namespace vi {
namespace {

constexpr char16_t kLinkExtension[] = u".lnk";

// Index just past the last backslash or drive colon, 0 without one.
std::size_t FileNameStart(std::u16string_view path) {
  const std::size_t delimiter = path.find_last_of(u"\\:");
  return delimiter == std::u16string_view::npos ? 0 : delimiter + 1;
}

Path FolderFor(LinkLocation location, std::u16string_view subfolder,
               std::u16string_view knownFolder) {
  if (location == kLinkInGivenFolder) return Path(subfolder);
  if (ShellFolderValueName(location).empty()) return {};
  return Path(knownFolder);
}

}  // namespace

std::u16string_view ShellFolderValueName(LinkLocation location) {
  switch (location) {
    case 0:
      return u"Desktop";
    case 1:
      return u"SendTo";
    case 2:
      return u"Start Menu";
    default:
      return {};
  }
}

std::u16string LinkFileName(std::u16string_view linkName, std::u16string_view target) {
  if (!linkName.empty()) return std::u16string(linkName) + kLinkExtension;
  std::u16string_view fileName = target.substr(FileNameStart(target));
  fileName = fileName.substr(0, fileName.rfind(u'.'));
  return std::u16string(fileName) + kLinkExtension;
}

std::u16string_view DirectoryPart(std::u16string_view target) {
  return target.substr(0, FileNameStart(target));
}

ShellLinkPlan PlanShellLink(std::u16string_view linkName, std::u16string_view target,
                            LinkLocation location, std::u16string_view subfolder,
                            std::u16string_view workingDirectory, std::u16string_view arguments,
                            std::u16string_view description, std::u16string_view knownFolder) {
  ShellLinkPlan plan;
  plan.target = target;
  plan.arguments = arguments;
  plan.description = description;
  plan.workingDirectory = workingDirectory.empty() ? DirectoryPart(target) : workingDirectory;
  Path folder = FolderFor(location, subfolder, knownFolder);
  if (folder.empty()) return plan;
  if (!subfolder.empty() && location != kLinkInGivenFolder) {
    folder += u'\\';
    folder += subfolder;
  }
  plan.linkPath = folder + u'\\' + LinkFileName(linkName, target);
  return plan;
}

ShellLinkPlan PlanProgramShortcut(std::u16string_view linkName, std::u16string_view programName,
                                  std::u16string_view folder, std::u16string_view arguments,
                                  std::u16string_view description,
                                  std::u16string_view desktopFolder) {
  std::u16string target(folder);
  if (!target.ends_with(u'\\')) target += u'\\';
  target += programName;
  target += u".exe";
  return PlanShellLink(linkName, target, kLinkOnDesktop, {}, {}, arguments, description,
                       desktopFolder);
}

ShellLinkPlan PlanProductShortcut(std::u16string_view folder, std::u16string_view desktopFolder) {
  return PlanProgramShortcut(u"Veltrano", u"Veltrano", folder, u"", "the support landing page"_w,
                             desktopFolder);
}

}  // namespace vi
