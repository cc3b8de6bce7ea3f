// The product among the user's installed programs, and its uninstaller: the installer's copy
// in the target folder, started as the entry says, unattended and through its window.

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

#include "app/installer/control_ids.h"
#include "ui/installation_run_window.h"
#include "ui/shell_links.h"
#include "ui/window_driver.h"

namespace vi::ui {
namespace {

namespace fs = std::filesystem;

constexpr wchar_t kEntry[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Veltrano";

// A value of the product's entry as text (a number in decimal); nothing when it is missing.
std::optional<std::wstring> EntryValue(const wchar_t* name) {
  wchar_t text[2048] = {};
  DWORD bytes = sizeof text - sizeof(wchar_t), type = 0;
  if (RegGetValueW(HKEY_CURRENT_USER, kEntry, name, RRF_RT_REG_SZ | RRF_RT_REG_DWORD, &type, text,
                   &bytes) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  DWORD number = 0;
  std::memcpy(&number, text, sizeof number);
  if (type == REG_DWORD) return std::to_wstring(number);
  return std::wstring(text);
}

class Uninstall : public InstallationRunWindow {
 protected:
  void SetUp() override {
    InstallationRunWindow::SetUp();
    RegDeleteKeyW(HKEY_CURRENT_USER, kEntry);
    const std::optional<std::wstring> desktop = ShellFolderValue(L"Desktop");
    ASSERT_TRUE(desktop) << "this system names no desktop folder";
    link_ = *desktop + L"\\Veltrano.lnk";
    DeleteFileW(link_.c_str());
    Serve(ServedFiles(), "plain");
  }
  void TearDown() override {
    InstallationRunWindow::TearDown();
    RegDeleteKeyW(HKEY_CURRENT_USER, kEntry);
    DeleteFileW(link_.c_str());
  }

  // Runs `program` with the arguments to its end; its exit code.
  std::optional<DWORD> RunToEnd(const std::wstring& program, const std::wstring& arguments) {
    installer_.emplace(program, base_.wstring(),
                       std::map<std::wstring, std::wstring>{{L"VI_STAND_IN_QUIT", L"1"}},
                       arguments);
    return installer_->ExitCode(60000);
  }
  void InstallUnattended() {
    ASSERT_EQ(RunToEnd((base_ / "program" / "VeltranoInst.exe").wstring(),
                       L"/VERYSILENT /NORUN /DIR=\"" + TargetText() + L"\" /LOG=\"" +
                           (base_ / "install.log").wstring() + L"\""),
              0u)
        << ReadBytes(base_ / "install.log");
  }
  fs::path Uninstaller() const { return Target() / "VeltranoInst.exe"; }
  // The entry's quiet command, with the log of its run; its exit code.
  std::optional<DWORD> RunQuietUninstall() {
    const std::optional<std::wstring> quiet = EntryValue(L"QuietUninstallString");
    EXPECT_TRUE(quiet) << "no QuietUninstallString";
    if (!quiet) return std::nullopt;
    const std::wstring prefix = L"\"" + Uninstaller().wstring() + L"\" ";
    EXPECT_TRUE(quiet->starts_with(prefix)) << fs::path(*quiet).string();
    return RunToEnd(Uninstaller().wstring(),
                    quiet->substr(prefix.size()) + L" /LOG=\"" + LogFile().wstring() + L"\"");
  }
  fs::path LogFile() const { return base_ / "uninstall.log"; }
  // Once the uninstaller's copy of itself has removed it.
  bool UninstallerGone() {
    return WaitUntil([&] { return !fs::exists(Uninstaller()); }, 20000);
  }

  std::wstring link_;
};

TEST_F(Uninstall, TheEntryNamesTheVersionAndTheFolderAndItsQuietCommandRemovesTheProduct) {
  WriteBytes(Target() / "Sentinel.exe", "the user's own side tool");
  ASSERT_NO_FATAL_FAILURE(InstallUnattended());
  EXPECT_EQ(EntryValue(L"DisplayName"), L"Veltrano");
  EXPECT_EQ(EntryValue(L"DisplayVersion"), L"1.0.0");
  EXPECT_EQ(EntryValue(L"InstallLocation"), TargetText());
  EXPECT_EQ(EntryValue(L"DisplayIcon"), TargetText() + L"\\Veltrano.exe");
  EXPECT_EQ(EntryValue(L"UninstallString"), L"\"" + Uninstaller().wstring() + L"\" /UNINSTALL");
  EXPECT_EQ(EntryValue(L"ModifyPath"),
            L"\"" + Uninstaller().wstring() + L"\" /DIR=\"" + TargetText() + L"\"");
  EXPECT_EQ(EntryValue(L"NoRepair"), L"1");
  EXPECT_EQ(EntryValue(L"Publisher"), std::nullopt) << "the settings name no maker";
  const int kib = std::stoi(EntryValue(L"EstimatedSize").value_or(L"0"));
  EXPECT_GT(kib, 100);
  EXPECT_LT(kib, 1000);
  ASSERT_TRUE(fs::exists(Uninstaller()));
  ASSERT_TRUE(FileExists(link_));

  EXPECT_EQ(RunQuietUninstall(), 0u) << ReadBytes(LogFile());
  EXPECT_TRUE(UninstallerGone());
  std::vector<std::string> left = TargetNames();
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"Sentinel.exe", "dialBook.txt", "paneSet.txt",
                                            "runArgs.txt"}));
  EXPECT_EQ(ReadBytes(Target() / "Sentinel.exe"), "the user's own side tool");
  EXPECT_FALSE(FileExists(link_)) << "the shortcut stayed";
  EXPECT_EQ(EntryValue(L"DisplayName"), std::nullopt) << "the entry stayed";
  const std::string log = ReadBytes(LogFile());
  EXPECT_NE(log.find("Outcome: installed or removed (exit code 0)"), std::string::npos) << log;

  // Installed again, it is among the programs again.
  ASSERT_NO_FATAL_FAILURE(InstallUnattended());
  EXPECT_EQ(EntryValue(L"InstallLocation"), TargetText());
  EXPECT_TRUE(fs::exists(Uninstaller()));
}

TEST_F(Uninstall, AnActiveInstanceRemovesNothing) {
  ASSERT_NO_FATAL_FAILURE(InstallUnattended());
  WriteBytes(Target() / "VELul.txt", "office-pc\r\n");
  const auto installed = Contents();
  EXPECT_EQ(RunQuietUninstall(), 4u) << ReadBytes(LogFile());
  EXPECT_EQ(Contents(), installed);
  EXPECT_TRUE(FileExists(link_));
  EXPECT_EQ(EntryValue(L"InstallLocation"), TargetText());
}

TEST_F(Uninstall, TheWindowNamesWhatItRemovesAndTakesTheSettingsWhenTicked) {
  ASSERT_NO_FATAL_FAILURE(InstallUnattended());
  installer_.emplace(Uninstaller().wstring(), base_.wstring(),
                     std::map<std::wstring, std::wstring>{}, L"/UNINSTALL /LANG=fr");
  window_ = installer_->WaitForActivatedWindow();
  ASSERT_NE(window_, nullptr);
  EXPECT_EQ(ListLines(Control(ids::kLbox)),
            std::vector<std::wstring>{L"> Désinstaller Veltrano 1.0.0 de " + TargetText() + L"\\"});
  EXPECT_EQ(Text(Control(ids::kDirEd)), TargetText() + L"\\");
  EXPECT_FALSE(IsWindowEnabled(Control(ids::kDirEd)));
  EXPECT_EQ(Text(Control(ids::kStartBtn)), L"Désinstaller");
  const HWND box = Control(ids::kDesktopCb);
  EXPECT_EQ(Text(box), L"supprimer aussi mes réglages");
  EXPECT_EQ(Send(box, BM_GETCHECK), BST_UNCHECKED);
  SelectLanguage(kEnglish);
  EXPECT_EQ(Text(box), L"also remove my settings");
  EXPECT_EQ(Text(Control(ids::kStartBtn)), L"Uninstall");

  Send(box, BM_SETCHECK, BST_CHECKED);
  ClickInstallation();
  EXPECT_EQ(installer_->ExitCode(30000), 0u) << Diagnosis();
  // Nothing was left but the folder, which goes with the uninstaller.
  EXPECT_TRUE(WaitUntil([&] { return !fs::exists(Target()); }, 20000)) << Diagnosis();
  EXPECT_FALSE(FileExists(link_));
  EXPECT_EQ(EntryValue(L"DisplayName"), std::nullopt);
}

}  // namespace
}  // namespace vi::ui
