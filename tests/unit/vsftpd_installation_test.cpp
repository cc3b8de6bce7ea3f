// A whole installation through our FTP client from Debian's vsftpd, a server we did not write.

#include <gtest/gtest.h>

#include <fstream>

#include "core/install/ftp_remote_files.h"
#include "core/install/installation_run.h"
#include "platform/file_digest.h"
#include "platform/local_file_system.h"
#include "platform/network.h"
#include "unit/support/install_names.h"
#include "unit/support/pattern_bytes.h"
#include "unit/support/recording_run_view.h"
#include "unit/support/scratch_folder.h"
#include "unit/support/vsftpd_test_server.h"

namespace vi {
namespace {

TEST(Vsftpd, InstallsEveryFileAndStartsTheProduct) {
  const VsftpdTestServer server = FindVsftpd();
  if (!server.skipReason.empty()) GTEST_SKIP() << server.skipReason;

  ScratchFolder folder, scratch;
  InstallerSettings settings;
  settings.server = {"127.0.0.1", server.port, "anonymous", "installer@"};
  unsigned seed = 11;
  for (const std::string& name : kInstallNames) {
    const std::string bytes =
        PatternBytes(name == "Veltrano.exe" ? 2 * 1024 * 1024 : 70001, ++seed);
    std::ofstream(server.root / name, std::ios::binary) << bytes;
    scratch.Write(name, bytes);
  }
  for (std::string_view name : kAuthenticatedFiles) {
    settings.sha256[std::string(name)] = *Sha256OfFile(scratch.path(Utf8ToUtf16(name)));
  }

  const std::unique_ptr<Network> network = MakeSystemNetwork();
  const std::unique_ptr<FileSystem> files = CreateLocalFileSystem();
  RecordingRunView view(folder.path());
  CancelToken cancel;
  FtpRemoteFiles remote(*network, {.idleTimeout = milliseconds(10'000), .cancel = &cancel});
  InstallationRun run(view, *files, remote, settings, &Sha256OfFile, cancel);
  EXPECT_EQ(run.Execute(), RunOutcome::Launched);

  EXPECT_EQ(view.log.lines, std::vector<std::u16string>{u"> to " + folder.path() + u"\\"});
  for (const std::string& name : kInstallNames) {
    EXPECT_TRUE(folder.Read(name) == scratch.Read(name)) << name << " differs";
  }
  EXPECT_TRUE(view.Did("launch"));
}

}  // namespace
}  // namespace vi
