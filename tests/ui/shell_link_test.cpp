// Shell links written through the system's own link object, called in this process: where the
// link goes, what it is named, and what it holds when read back.

#include "app/installer/shell_link.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "app/toolkit/com_apartment.h"
#include "ui/scratch_folders.h"
#include "ui/shell_links.h"
#include "unit/support/results.h"

namespace vi::ui {
namespace {

// On Windows wchar_t and char16_t both hold one UTF-16 unit, so copying unit by unit keeps
// surrogate pairs intact.
std::u16string U16(const std::wstring& text) { return {text.begin(), text.end()}; }
std::wstring W(const std::u16string& text) { return {text.begin(), text.end()}; }

// Members are destroyed in reverse order, so COM, declared first, stays initialised until the
// other members are gone.
class ShellLink : public ::testing::Test {
 protected:
  void SetUp() override {
    // Location 3 in the tests below takes this full path as the link's folder.
    folder_ = folders_.Make(TemporaryFolderName(L"vi-link-"));
    const std::optional<std::wstring> desktop = ShellFolderValue(L"Desktop");
    ASSERT_TRUE(desktop) << "this system names no desktop folder";
    desktop_ = *desktop;
  }

  // Removes a link file the test wrote.
  std::wstring Written(const std::u16string& path) {
    written_.push_back(W(path));
    return W(path);
  }

  void TearDown() override {
    // Runs before folders_ is destroyed: RemoveDirectoryW removes only empty folders, so the links
    // inside must go first.
    for (const std::wstring& path : written_) DeleteFileW(path.c_str());
  }

  const ComApartment com_;
  ScratchFolders folders_;
  std::wstring folder_, desktop_;
  std::vector<std::wstring> written_;
};

TEST_F(ShellLink, WithoutALinkNameTheTargetsFileNameNamesTheLink) {
  // With and without an extension, both targets must give Viewer.lnk.
  for (const wchar_t* target : {L"C:\\Tools\\Viewer.exe", L"C:\\Tools\\Viewer"}) {
    const std::wstring path =
        Written(ValueOf(CreateShellLink(u"", U16(target), 3, U16(folder_), u"", u"", u"")));
    EXPECT_EQ(path, folder_ + L"\\Viewer.lnk") << target;
    const std::optional<LinkProperties> link = ReadLink(path);
    ASSERT_TRUE(link) << target;
    EXPECT_EQ(link->target, target);
    // An empty working directory argument becomes the target's folder, trailing backslash
    // included.
    EXPECT_EQ(link->workingDirectory, L"C:\\Tools\\") << target;
    // Both rounds write the same path; without this the second could pass on the first one's link.
    DeleteFileW(path.c_str());
  }
}

TEST_F(ShellLink, GivenFolderReceivesTheLinkWithAllFourProperties) {
  const std::wstring path = Written(ValueOf(CreateShellLink(
      u"Links", u"C:\\Tools\\Viewer.exe", 3, U16(folder_), u"D:\\Work", u"-v two", u"a viewer")));
  EXPECT_EQ(path, folder_ + L"\\Links.lnk");
  EXPECT_EQ(ReadLink(path),
            (LinkProperties{L"C:\\Tools\\Viewer.exe", L"-v two", L"a viewer", L"D:\\Work"}));
}

TEST_F(ShellLink, DesktopSubfolderHoldsTheLinkOnlyWhenItExists) {
  const std::wstring subfolder = folders_.Make(desktop_ + L"\\vi-tools");
  // Location 0 takes the folder as a name below the desktop, here giving
  // desktop\vi-tools\Viewer.lnk.
  const std::wstring path = Written(
      ValueOf(CreateShellLink(u"Viewer", u"C:\\Tools\\Viewer.exe", 0, u"vi-tools", u"", u"", u"")));
  EXPECT_EQ(path, subfolder + L"\\Viewer.lnk");
  EXPECT_TRUE(ReadLink(path));

  // The path comes back even though the folder does not exist and no file is written, so the
  // result alone does not prove that a link was made.
  const std::wstring missing = Written(ValueOf(
      CreateShellLink(u"Viewer", u"C:\\Tools\\Viewer.exe", 0, u"vi-missing", u"", u"", u"")));
  EXPECT_EQ(missing, desktop_ + L"\\vi-missing\\Viewer.lnk");
  EXPECT_FALSE(FileExists(missing));
}

TEST_F(ShellLink, LocationWithoutAFolderWritesNothing) {
  // None of these numbers names a location, so the usable folder passed along must be ignored and
  // the result is empty.
  for (const LinkLocation location : {LinkLocation{7}, LinkLocation{4}, LinkLocation{255}}) {
    EXPECT_EQ(ValueOf(CreateShellLink(u"Viewer", u"C:\\Tools\\Viewer.exe", location, U16(folder_),
                                      u"", u"", u"")),
              u"")
        << int{location};
  }
  // Location 3 is valid but has no folder to use, which also gives an empty path.
  EXPECT_EQ(ValueOf(CreateShellLink(u"Viewer", u"C:\\Tools\\Viewer.exe", 3, u"", u"", u"", u"")),
            u"");
  EXPECT_FALSE(FileExists(folder_ + L"\\Viewer.lnk"));
  EXPECT_FALSE(FileExists(desktop_ + L"\\Viewer.lnk"));
}

TEST_F(ShellLink, LookingForAWellKnownFolderCreatesNoRegistryKey) {
  // Must come after SetUp, which reads the desktop from the real user key. From here to the end of
  // the test HKEY_CURRENT_USER is an empty key, so locations 0 to 2 find no folder and return an
  // empty path.
  const PrivateUserKey userKey;
  for (const LinkLocation location : {LinkLocation{0}, LinkLocation{1}, LinkLocation{2}}) {
    EXPECT_EQ(
        ValueOf(CreateShellLink(u"Viewer", u"C:\\Tools\\Viewer.exe", location, u"", u"", u"", u"")),
        u"")
        << int{location};
  }
  // A lookup that created the missing key instead of just opening it would be counted here.
  EXPECT_EQ(userKey.SubkeyCount(), 0u);
}

TEST_F(ShellLink, ExistingFileOfTheLinksNameIsReplaced) {
  const std::wstring path = folder_ + L"\\Viewer.lnk";
  // The 8192 filler bytes make the old file longer than the new link. The temporary stream closes
  // at the end of this statement, so the file is not held open when the link is written.
  std::ofstream(std::filesystem::path(path), std::ios::binary)
      << "not a link, and longer than the link that replaces " << std::string(8192, 'x');
  written_.push_back(path);
  ValueOf(
      CreateShellLink(u"Viewer", u"C:\\Tools\\Viewer.exe", 3, U16(folder_), u"", u"", u"first"));
  ValueOf(
      CreateShellLink(u"Viewer", u"C:\\Tools\\Other.exe", 3, U16(folder_), u"", u"", u"second"));
  // Every property comes from the second call; nothing of the first link, such as its description,
  // may remain.
  EXPECT_EQ(ReadLink(path),
            (LinkProperties{L"C:\\Tools\\Other.exe", L"", L"second", L"C:\\Tools\\"}));
}

}  // namespace
}  // namespace vi::ui
