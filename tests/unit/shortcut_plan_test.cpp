/*
 * Checks the planning of shortcuts, which turns names and folders into the strings of a
 * ShellLinkPlan without creating a link. PlanProductShortcut covers the program's own desktop
 * link; PlanShellLink covers links in general, with the location given as a number and the known
 * folder looked up by the caller. In both, an empty linkPath means that there is no place for the
 * link.
 */
#include "core/shell/shortcut_plan.h"

#include <gtest/gtest.h>

namespace vi {
namespace {

constexpr std::u16string_view kDesktop = u"C:\\Users\\ann\\Desktop";

TEST(PlanProgramShortcut, SameLinkWithOrWithoutTrailingBackslash) {
  // A missing backslash is added and an existing one is not doubled, so both spellings give the
  // same plan.
  for (const std::u16string_view folder : {u"D:\\Apps\\Veltrano", u"D:\\Apps\\Veltrano\\"}) {
    const ShellLinkPlan plan = PlanProductShortcut(folder, kDesktop);
    EXPECT_EQ(plan.linkPath, u"C:\\Users\\ann\\Desktop\\Veltrano.lnk");
    EXPECT_EQ(plan.target, u"D:\\Apps\\Veltrano\\Veltrano.exe");
    EXPECT_EQ(plan.workingDirectory, u"D:\\Apps\\Veltrano\\");
    EXPECT_EQ(plan.arguments, u"");
    EXPECT_EQ(plan.description, u"the support landing page");
  }
}

TEST(PlanProgramShortcut, EmptyFolderBecomesLoneBackslash) {
  // The separator is added to an empty folder too, which makes the target a path from the root of
  // the current drive.
  const ShellLinkPlan plan = PlanProductShortcut(u"", kDesktop);
  EXPECT_EQ(plan.target, u"\\Veltrano.exe");
  EXPECT_EQ(plan.workingDirectory, u"\\");
  EXPECT_EQ(plan.linkPath, u"C:\\Users\\ann\\Desktop\\Veltrano.lnk");
}

TEST(PlanProgramShortcut, NoDesktopFolderNoLink) {
  EXPECT_EQ(PlanProductShortcut(u"D:\\Apps", u"").linkPath, u"");
}

TEST(LinkFileName, FromNameOrFromTarget) {
  // A given name is used whole, so "My.App" keeps its dot. A name taken from the target loses its
  // folder, which may end in a colon, and its last extension: Viewer.tar.gz gives Viewer.tar.
  const struct {
    std::u16string_view name, target, expected;
  } cases[] = {
      {u"Veltrano", u"D:\\x\\Other.exe", u"Veltrano.lnk"},
      {u"My.App", u"D:\\x\\Other.exe", u"My.App.lnk"},
      {u"", u"C:\\Tools\\Viewer.exe", u"Viewer.lnk"},
      {u"", u"C:\\Tools\\Viewer", u"Viewer.lnk"},
      {u"", u"C:Viewer.exe", u"Viewer.lnk"},
      {u"", u"Viewer.tar.gz", u"Viewer.tar.lnk"},
      {u"", u"C:\\Tools.d\\Viewer", u"Viewer.lnk"},
      {u"", u"", u".lnk"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LinkFileName(c.name, c.target), c.expected);
  }
}

TEST(PlanShellLink, FolderAndSubfolderByLocation) {
  // Locations 0 to 2 lie in the known folder, with the subfolder beneath it; without a known
  // folder there is no link, not one at a relative path. For 3 the subfolder is itself the full
  // path and the known folder is ignored. The higher numbers tried here give no link.
  const struct {
    LinkLocation location;
    std::u16string_view subfolder, knownFolder, expected;
  } cases[] = {
      {0, u"", u"C:\\Desk", u"C:\\Desk\\Viewer.lnk"},
      {0, u"Tools", u"C:\\Desk", u"C:\\Desk\\Tools\\Viewer.lnk"},
      {1, u"", u"C:\\SendTo", u"C:\\SendTo\\Viewer.lnk"},
      {2, u"Sub", u"C:\\Start", u"C:\\Start\\Sub\\Viewer.lnk"},
      {0, u"Tools", u"", u""},
      {3, u"D:\\Links", u"C:\\Desk", u"D:\\Links\\Viewer.lnk"},
      {3, u"", u"C:\\Desk", u""},
      {4, u"D:\\Links", u"C:\\Desk", u""},
      {7, u"D:\\Links", u"C:\\Desk", u""},
      {255, u"", u"C:\\Desk", u""},
  };
  for (const auto& c : cases) {
    // Several rows expect the same empty path, so a failure also reports the location.
    SCOPED_TRACE(c.location);
    const ShellLinkPlan plan = PlanShellLink(u"", u"C:\\Tools\\Viewer.exe", c.location, c.subfolder,
                                             u"", u"-x", u"view", c.knownFolder);
    EXPECT_EQ(plan.linkPath, c.expected);
  }
}

TEST(PlanShellLink, WorkingDirectoryGivenOrTargetsDirectory) {
  // A given directory is taken as it is. Otherwise the target is cut after its last backslash or
  // colon, which leaves "C:" for "C:Viewer.exe" and nothing for a bare file name.
  const auto workingDirectory = [](std::u16string_view given, std::u16string_view target) {
    return PlanShellLink(u"n", target, 0, u"", given, u"", u"", u"C:\\Desk").workingDirectory;
  };
  EXPECT_EQ(workingDirectory(u"E:\\work", u"C:\\Tools\\Viewer.exe"), u"E:\\work");
  EXPECT_EQ(workingDirectory(u"", u"C:\\Tools\\Viewer.exe"), u"C:\\Tools\\");
  EXPECT_EQ(workingDirectory(u"", u"C:Viewer.exe"), u"C:");
  EXPECT_EQ(workingDirectory(u"", u"Viewer.exe"), u"");
}

TEST(PlanShellLink, CarriesTheLinkProperties) {
  const ShellLinkPlan plan =
      PlanShellLink(u"V", u"C:\\Tools\\Viewer.exe", 0, u"", u"", u"-x", u"view", u"C:\\Desk");
  EXPECT_EQ(plan.target, u"C:\\Tools\\Viewer.exe");
  EXPECT_EQ(plan.arguments, u"-x");
  EXPECT_EQ(plan.description, u"view");
}

TEST(ShellFolderValueName, WellKnownFoldersOnly) {
  EXPECT_EQ(ShellFolderValueName(0), u"Desktop");
  EXPECT_EQ(ShellFolderValueName(1), u"SendTo");
  EXPECT_EQ(ShellFolderValueName(2), u"Start Menu");
  // Location 3 brings its own full path and so has no folder to look up.
  EXPECT_EQ(ShellFolderValueName(3), u"");
  EXPECT_EQ(ShellFolderValueName(4), u"");
}

}  // namespace
}  // namespace vi
