// A whole installation through our FTP client from Debian's vsftpd, a server we did not write.

#include <gtest/gtest.h>

#include <fstream>

#include "core/install/ftp_remote_files.h"
#include "core/install/installation_run.h"
#include "platform/local_file_system.h"
#include "platform/network.h"
#include "platform/system_crypto.h"
#include "unit/support/install_names.h"
#include "unit/support/pattern_bytes.h"
#include "unit/support/recording_run_view.h"
#include "unit/support/results.h"
#include "unit/support/scratch_folder.h"
#include "unit/support/signed_release.h"
#include "unit/support/vsftpd_test_server.h"

namespace vi {
namespace {

TEST(Vsftpd, InstallsEveryFileAndStartsTheProduct) {
  const VsftpdTestServer server = FindVsftpd();
  if (!server.skipReason.empty()) GTEST_SKIP() << server.skipReason;

  ScratchFolder folder;
  const VendorKey vendor;
  InstallerSettings settings;
  settings.server = {"127.0.0.1", server.port, "anonymous", "installer@"};
  TrustVendor(settings, {&vendor});
  ReleaseFiles release;
  unsigned seed = 11;
  for (const std::string& name : kInstallNames) {
    release[name] = PatternBytes(name == "Veltrano.exe" ? 2 * 1024 * 1024 : 70001, ++seed);
  }
  const SignedList signedList = SignRelease(vendor, release);
  release["SHA256SUMS"] = signedList.list;
  release["SHA256SUMS.sig"] = signedList.signature;
  for (const auto& [name, bytes] : release) {
    std::ofstream(server.root / name, std::ios::binary) << bytes;
  }

  const std::unique_ptr<Network> network = MakeSystemNetwork();
  const std::unique_ptr<FileSystem> files = CreateLocalFileSystem();
  const std::unique_ptr<Crypto> crypto = ValueOf(CreateSystemCrypto());
  RecordingRunView view(folder.path());
  CancelToken cancel;
  FtpRemoteFiles remote(*network, {.idleTimeout = milliseconds(10'000), .cancel = &cancel});
  InstallationRun run(view, *files, remote, settings, *crypto, cancel);
  EXPECT_EQ(ValueOf(run.Execute()), RunOutcome::Launched);

  EXPECT_EQ(view.log.lines, std::vector<std::u16string>{u"> to " + folder.path() + u"\\"});
  for (const std::string& name : kInstallNames) {
    EXPECT_TRUE(folder.Read(name) == release.at(name)) << name << " differs";
  }
  EXPECT_TRUE(view.Did("launch"));
}

}  // namespace
}  // namespace vi
