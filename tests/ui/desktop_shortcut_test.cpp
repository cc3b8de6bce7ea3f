// The product's desktop shortcut written by the real installer window's create-icons button.

#include <gtest/gtest.h>
#include <windows.h>

#include <optional>
#include <string>

#include "app/installer/control_ids.h"
#include "app/toolkit/com_apartment.h"
#include "ui/installer_process.h"
#include "ui/process_windows.h"
#include "ui/scratch_folders.h"
#include "ui/shell_links.h"
#include "ui/window_driver.h"

namespace vi::ui {
namespace {

constexpr wchar_t kDescription[] = L"the support landing page";

// Starts the real installer on a fresh scratch folder for each test. The link is on the user's own
// desktop, so it is cleared on both sides of a test.
class DesktopShortcut : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::optional<std::wstring> desktop = ShellFolderValue(L"Desktop");
    ASSERT_TRUE(desktop) << "this system names no desktop folder";
    link_ = *desktop + L"\\Veltrano.lnk";
    DeleteFileW(link_.c_str());
    target_ = folders_.Make(TemporaryFolderName(L"vi-shortcut-"));
    installer_.emplace(ProgramBesideThisOne(L"VeltranoInst.exe"), target_,
                       std::map<std::wstring, std::wstring>{});
    window_ = installer_->WaitForWindow(30000);
    ASSERT_NE(window_, nullptr) << "no installer window appeared";
  }

  void TearDown() override { DeleteFileW(link_.c_str()); }

  // Puts the text into the folder field and clicks the hidden create-icons button.
  void CreateIconsFor(const std::wstring& folder) {
    // The control belongs to another process; Windows carries the string of WM_SETTEXT across.
    Send(GetDlgItem(window_, ids::kDirEd), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(folder.c_str()));
    // The tests look at the link as soon as this returns, so the click has to be handled by then.
    Send(GetDlgItem(window_, ids::kCreateIconsBtn), BM_CLICK);
  }

  // As the first member it is destroyed last, so COM is available on this thread for the whole
  // test.
  const ComApartment com_;
  ScratchFolders folders_;  // declared first: removed only after the program has ended
  std::wstring link_, target_;
  std::optional<InstallerProcess> installer_;
  HWND window_{};
};

TEST_F(DesktopShortcut, FolderWithOrWithoutBackslashGivesTheSameLink) {
  for (const std::wstring& folder : {target_, target_ + L"\\"}) {
    // Without this the second round could pass on the link of the first.
    DeleteFileW(link_.c_str());
    CreateIconsFor(folder);
    // Both spellings must give one backslash before the program's name and one at the end of the
    // working folder.
    EXPECT_EQ(ReadLink(link_),
              (LinkProperties{target_ + L"\\Veltrano.exe", L"", kDescription, target_ + L"\\"}))
        << "folder field " << std::string(folder.begin(), folder.end());
  }
}

TEST_F(DesktopShortcut, EmptyFolderFieldLinksTheProgramAtTheRoot) {
  // With no folder, the program's path is just "\Veltrano.exe" and the working folder "\".
  CreateIconsFor(L"");
  const std::optional<LinkProperties> link = ReadLink(link_);
  ASSERT_TRUE(link);
  // The link object completes "\Veltrano.exe" to the root of the program's current drive.
  wchar_t rooted[MAX_PATH];
  // The first two characters of the scratch path are its drive, such as "C:".
  GetFullPathNameW((target_.substr(0, 2) + L"\\Veltrano.exe").c_str(), MAX_PATH, rooted, nullptr);
  EXPECT_EQ(link->target, rooted);
  EXPECT_EQ(link->workingDirectory, L"\\");
  EXPECT_EQ(link->description, kDescription);
}

TEST_F(DesktopShortcut, ExistingLinkIsReplaced) {
  // This folder is not created, so a link is written even for a program that is not there.
  CreateIconsFor(target_ + L"\\old");
  CreateIconsFor(target_);
  EXPECT_EQ(ReadLink(link_)->target, target_ + L"\\Veltrano.exe");
}

TEST_F(DesktopShortcut, MissingDesktopValueWritesNothingAndShowsNothing) {
  {
    // The inner block ends this object's life right after the click, before the checks.
    const RemovedShellFolderValue removed(L"Desktop");
    CreateIconsFor(target_);
  }
  EXPECT_FALSE(FileExists(link_));
  // On success this waits out its full second, since no box comes.
  EXPECT_EQ(WaitForProcessWindow(installer_->ProcessId(), kMessageBoxClass, 1000), nullptr);
  // A modal box would have disabled its owner window.
  EXPECT_TRUE(IsWindowEnabled(window_));
}

}  // namespace
}  // namespace vi::ui
