#pragma once
// A copy of the installer with its settings beside it, started against the local FTP test server
// with a scratch target folder in its folder field, for tests that run installations through the
// real window.

#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/installer/control_ids.h"
#include "ui/installer_process.h"
#include "ui/window_driver.h"
#include "unit/support/install_names.h"
#include "unit/support/signed_release.h"
#include "unit/support/vendor_key.h"
#include "unit/support/vsftpd_test_server.h"

namespace vi::ui {

// Positions in the language box.
inline constexpr int kGerman = 0;
inline constexpr int kFrench = 1;
inline constexpr int kEnglish = 2;

std::string ReadBytes(const std::filesystem::path& file);
void WriteBytes(const std::filesystem::path& file, const std::string& bytes);
// The text of a message box: the texts of its static controls joined.
std::wstring DialogText(HWND dialog);

// What the server offers by name: the stand-in product (or, given a size, a product of pattern
// bytes) and pattern bytes for the other nine files.
std::map<std::string, std::string> ServedFiles(std::size_t productSize = 0);

class InstallationRunWindow : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The target folder, base_ / "target" unless a test chose another.
  std::filesystem::path Target() const { return target_; }
  std::wstring TargetText() const { return Target().wstring(); }

  // Serves `files` with their list (opened by `header`) signed by the test's vendor key to a
  // user of the given fault, and builds settings for that user and key into the installer.
  void Serve(const std::map<std::string, std::string>& files, const std::string& fault,
             const std::string& header = ReleaseHeaderLines());
  // The files the server sent the user of the last Serve, after its first `from` commands.
  std::vector<std::string> Retrieved(std::size_t from = 0) const;
  std::size_t CommandCount() const;
  // Builds settings into the installer that name a server but no vendor key.
  void BuildInSettingsWithoutKey();
  // Serves `files` from vsftpd to the user "anonymous", with their signed list, and builds
  // settings for it into the installer.
  void ServeFromVsftpd(const VsftpdTestServer& server,
                       const std::map<std::string, std::string>& files);
  // Starts the installer, waits for its first activation, chooses English and sets the folder
  // field.
  void Start();
  void SelectLanguage(int position);
  void ClickInstallation() { PostMessageW(Control(ids::kStartBtn), BM_CLICK, 0, 0); }
  HWND Control(int id) const { return GetDlgItem(window_, id); }
  // A message box of the installer, waited for at most `milliseconds`.
  HWND WaitForDialog(DWORD milliseconds);
  // The ask dialog shown other than `previous`, waited for at most `milliseconds`.
  HWND WaitForQuestion(HWND previous = nullptr, DWORD milliseconds = 30000);
  // Waits until the run has ended: the window has handed the folder field back.
  void WaitForTheRunToEnd();
  // What the window shows, for a failure message: its log and any open dialog's text.
  std::string Diagnosis();
  std::vector<std::string> TargetNames() const;
  // Every file of the target folder by name, with its bytes.
  std::map<std::string, std::string> Contents() const;
  // The name of the dated copy of the configuration file `base`; empty when there is none.
  std::string DatedCopy(const std::string& base) const;
  // Runs an installation in the language from a server that lacks paneSet.txt and returns the
  // stop message it ends with; null (after a test failure) when none came.
  HWND RunWithoutPaneSet(int language = kEnglish);
  // Waits for the window to close after the launch and for the stand-in product's start note.
  void WaitForLaunch();
  // The stand-in product noted that it was started as <folder>\Veltrano.exe in <folder>.
  void ExpectProductStartedInTarget();
  // Starts the installer, installs into the empty target folder, and checks that the served
  // files arrived and the product was started.
  void InstallAndExpectStarted(const std::map<std::string, std::string>& served);

  // Writes `files` and their list signed by the test's vendor key into `folder`, and builds
  // settings for that server, user and key into the installer.
  void PublishRelease(const std::filesystem::path& folder, unsigned port, const std::string& user,
                      const std::string& password, const std::map<std::string, std::string>& files,
                      const std::string& header = ReleaseHeaderLines());

  VendorKey vendor_;
  unsigned port_ = 0;
  std::filesystem::path base_, target_, home_;
  std::string user_;
  std::optional<InstallerProcess> installer_;
  HWND window_{};
};

}  // namespace vi::ui
