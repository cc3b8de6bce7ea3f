#include "ui/installation_run_window.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "app/ask/ask_ids.h"
#include "ui/process_windows.h"
#include "ui/scratch_folders.h"
#include "ui/window_driver.h"
#include "unit/support/pattern_bytes.h"
#include "unit/support/signed_release.h"

namespace vi::ui {
namespace {

namespace fs = std::filesystem;

const fs::path kServerDir = VI_FTP_SERVER_DIR;
const fs::path kStandInProduct = VI_STAND_IN_PRODUCT;

std::wstring Lower(std::wstring text) {
  for (wchar_t& c : text) c = static_cast<wchar_t>(towlower(c));
  return text;
}

// Builds `settings` into the program as its own, the way the build does.
void BuildInSettings(const fs::path& program, const std::string& settings) {
  const HANDLE update = BeginUpdateResourceW(program.c_str(), FALSE);
  if (update == nullptr) throw std::runtime_error("cannot open the program's resources");
  const bool done =
      UpdateResourceW(update, RT_RCDATA, L"VI_SETTINGS", MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL),
                      const_cast<char*>(settings.data()), static_cast<DWORD>(settings.size()));
  if (!EndUpdateResourceW(update, !done) || !done) {
    throw std::runtime_error("cannot build the settings into the program");
  }
}

}  // namespace

std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void WriteBytes(const fs::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out.good()) throw std::runtime_error("cannot write a test file");
}

std::wstring DialogText(HWND dialog) {
  std::wstring text;
  for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    wchar_t className[64] = {};
    GetClassNameW(child, className, 64);
    if (std::wstring(className) == L"Static") text += Text(child);
  }
  return text;
}

std::map<std::string, std::string> ServedFiles(std::size_t productSize) {
  std::map<std::string, std::string> files;
  unsigned seed = 3;
  for (const std::string& name : kInstallNames) {
    const unsigned size = 20000 + 977 * seed++;
    files[name] = PatternBytes(size, seed);
  }
  files["Veltrano.exe"] =
      productSize == 0 ? ReadBytes(kStandInProduct) : PatternBytes(productSize, 1);
  return files;
}

void InstallationRunWindow::SetUp() {
  std::ifstream portFile(kServerDir / "port");
  ASSERT_TRUE(portFile >> port_) << "the FTP test server is not running (CTest fixture "
                                    "ftp_server)";
  base_ = TemporaryFolderName(L"vi-run-");
  target_ = base_ / "target";
  fs::create_directories(base_ / "program");
  fs::create_directories(target_);
  fs::copy_file(ProgramBesideThisOne(L"VeltranoInst.exe"), base_ / "program" / "VeltranoInst.exe");
}

void InstallationRunWindow::TearDown() {
  installer_.reset();
  std::error_code ignored;
  fs::remove_all(base_, ignored);
  if (!home_.empty()) fs::remove_all(home_, ignored);
}

void InstallationRunWindow::Serve(const std::map<std::string, std::string>& files,
                                  const std::string& fault, const std::string& header) {
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  // A user name holds no "/", which parameterised tests have in their names.
  std::string name = test->name();
  std::replace(name.begin(), name.end(), '/', '-');
  user_ = fault + "-ui-" + name;
  home_ = kServerDir / "root" / user_;
  fs::remove_all(home_);
  fs::create_directories(home_);
  PublishRelease(home_, port_, user_, VI_FTP_TEST_PASSWORD, files, header);
}

std::size_t InstallationRunWindow::CommandCount() const {
  std::ifstream commands(kServerDir / "commands" / user_);
  std::size_t count = 0;
  for (std::string line; std::getline(commands, line);) ++count;
  return count;
}

std::vector<std::string> InstallationRunWindow::Retrieved(std::size_t from) const {
  std::ifstream commands(kServerDir / "commands" / user_);
  std::vector<std::string> files;
  std::size_t number = 0;
  for (std::string line; std::getline(commands, line);) {
    if (number++ >= from && line.starts_with("RETR ")) files.push_back(line.substr(5));
  }
  return files;
}

void InstallationRunWindow::BuildInSettingsWithoutKey() {
  BuildInSettings(base_ / "program" / "VeltranoInst.exe",
                  "[Server]\r\nFtpHost=127.0.0.1\r\nFtpUser=files\r\nFtpPassword=x\r\n");
}

void InstallationRunWindow::ServeFromVsftpd(const VsftpdTestServer& server,
                                            const std::map<std::string, std::string>& files) {
  PublishRelease(server.root, server.port, "anonymous", "installer@", files);
}

void InstallationRunWindow::PublishRelease(const std::filesystem::path& folder, unsigned port,
                                           const std::string& user, const std::string& password,
                                           const std::map<std::string, std::string>& files,
                                           const std::string& header) {
  for (const auto& [name, bytes] : files) WriteBytes(folder / name, bytes);
  const SignedList signedList =
      SignRelease(vendor_, ReleaseFiles(files.begin(), files.end()), header);
  WriteBytes(folder / "SHA256SUMS", signedList.list);
  WriteBytes(folder / "SHA256SUMS.sig", signedList.signature);
  BuildInSettings(base_ / "program" / "VeltranoInst.exe",
                  "[Server]\r\nFtpHost=127.0.0.1\r\nFtpPort=" + std::to_string(port) +
                      "\r\nFtpUser=" + user + "\r\nFtpPassword=" + password +
                      "\r\n[Product]\r\nName=Veltrano\r\n[Trust]\r\nPublicKey=" +
                      vendor_.PublicKeyBase64() + "\r\n");
}

void InstallationRunWindow::Start() {
  installer_.emplace((base_ / "program" / "VeltranoInst.exe").wstring(),
                     (base_ / "program").wstring(),
                     std::map<std::wstring, std::wstring>{{L"VI_STAND_IN_QUIT", L"1"}});
  window_ = installer_->WaitForActivatedWindow();
  ASSERT_NE(window_, nullptr) << "no installer window with its folder list appeared";
  SelectLanguage(kEnglish);
  const HWND field = Control(ids::kDirEd);
  Send(field, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(TargetText().c_str()));
  Notify(field, EN_CHANGE);
  ASSERT_TRUE(IsWindowEnabled(Control(ids::kStartBtn)));
}

void InstallationRunWindow::SelectLanguage(int position) {
  const HWND langbox = Control(ids::kLangbox);
  Send(langbox, CB_SETCURSEL, position);
  Notify(langbox, CBN_SELCHANGE);
}

HWND InstallationRunWindow::WaitForDialog(DWORD milliseconds) {
  return WaitForProcessWindow(installer_->ProcessId(), kMessageBoxClass, milliseconds);
}

HWND InstallationRunWindow::WaitForQuestion(HWND previous, DWORD milliseconds) {
  HWND form = nullptr;
  WaitUntil(
      [&] {
        form = WaitForProcessWindow(installer_->ProcessId(), ask_ids::kAskFormClass, 0);
        return form != nullptr && form != previous;
      },
      milliseconds);
  return form != previous ? form : nullptr;
}

void InstallationRunWindow::WaitForTheRunToEnd() {
  ASSERT_TRUE(WaitUntil([&] { return IsWindowEnabled(Control(ids::kDirEd)); }, 10000))
      << Diagnosis();
  Send(window_, WM_NULL);  // and has finished with the window
}

std::string InstallationRunWindow::Diagnosis() {
  std::wstring text = L"log:";
  for (const std::wstring& line : ListLines(Control(ids::kLbox))) text += L"\n  " + line;
  if (const HWND dialog = WaitForDialog(0)) text += L"\ndialog: " + DialogText(dialog);
  text += L"\nstatus: " + Text(Control(ids::kProgressText)) + L"\nfolder:";
  std::string names;
  for (const std::string& name : TargetNames()) names += " " + name;
  return fs::path(text).string() + names;
}

std::vector<std::string> InstallationRunWindow::TargetNames() const {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(Target())) {
    names.push_back(entry.path().filename().string());
  }
  return names;
}

std::map<std::string, std::string> InstallationRunWindow::Contents() const {
  std::map<std::string, std::string> contents;
  for (const std::string& name : TargetNames()) contents[name] = ReadBytes(Target() / name);
  return contents;
}

std::string InstallationRunWindow::DatedCopy(const std::string& base) const {
  for (const std::string& name : TargetNames()) {
    // "<base> yymmdd-hhnnss.txt"
    if (name.size() == base.size() + 18 && name.starts_with(base + " ") && name.ends_with(".txt")) {
      return name;
    }
  }
  return "";
}

HWND InstallationRunWindow::RunWithoutPaneSet(int language) {
  auto served = ServedFiles();
  served.erase("paneSet.txt");
  Serve(served, "plain");
  Start();
  SelectLanguage(language);
  ClickInstallation();
  const HWND box = WaitForDialog(30000);
  EXPECT_NE(box, nullptr) << "no stop message\n" << Diagnosis();
  return box;
}

void InstallationRunWindow::WaitForLaunch() {
  ASSERT_TRUE(installer_->HasExited(60000)) << "the window did not close after the launch\n"
                                            << Diagnosis();
  ASSERT_TRUE(WaitUntil([&] { return fs::exists(Target() / "started.txt"); }, 10000));
}

void InstallationRunWindow::InstallAndExpectStarted(
    const std::map<std::string, std::string>& served) {
  Start();
  ClickInstallation();
  ASSERT_NO_FATAL_FAILURE(WaitForLaunch());
  for (const std::string& name : kInstallNames) {
    EXPECT_TRUE(ReadBytes(Target() / name) == served.at(name)) << name << " differs";
  }
  EXPECT_TRUE(fs::exists(Target() / "VeltranoInst.release")) << "no record of the release";
  EXPECT_EQ(TargetNames().size(), std::size(kInstallNames) + 5)
      << "only the files, the release's record and signature, the side tools' record, the "
         "uninstaller and the start note";
  EXPECT_TRUE(ReadBytes(Target() / "VeltranoInst.exe") ==
              ReadBytes(base_ / "program" / "VeltranoInst.exe"))
      << "the uninstaller is the installer";
  ExpectProductStartedInTarget();
}

void InstallationRunWindow::ExpectProductStartedInTarget() {
  std::istringstream note(ReadBytes(Target() / "started.txt"));
  std::string directory, program;
  std::getline(note, directory);
  std::getline(note, program);
  if (directory.ends_with('\r')) directory.pop_back();
  if (program.ends_with('\r')) program.pop_back();
  const std::wstring target = Lower(TargetText());
  EXPECT_EQ(Lower(fs::path(directory).wstring()), target) << "working directory";
  EXPECT_EQ(Lower(fs::path(program).wstring()), target + L"\\veltrano.exe") << "program";
}

}  // namespace vi::ui
