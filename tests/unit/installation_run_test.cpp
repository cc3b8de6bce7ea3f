#include "core/install/installation_run.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "platform/file_digest.h"
#include "platform/local_file_system.h"
#include "unit/support/fake_remote_files.h"
#include "unit/support/forwarding_file_system.h"
#include "unit/support/install_names.h"
#include "unit/support/recording_run_view.h"
#include "unit/support/scratch_folder.h"

namespace vi {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::u16string>;
using Events = std::vector<std::string>;

std::string NewContent(const std::string& name) { return "new " + name + std::string(5000, '+'); }
std::string OldContent(const std::string& name) { return "old " + name; }

fs::file_time_type FileTime(std::int64_t secondsSinceEpoch) {
  return fs::file_time_type::clock::from_sys(
      std::chrono::system_clock::time_point(std::chrono::seconds(secondsSinceEpoch)));
}

// Fails the dated copies of the configuration files as a full disk would.
class BackupFailingFileSystem : public ForwardingFileSystem {
 public:
  using ForwardingFileSystem::ForwardingFileSystem;
  std::unique_ptr<File> Create(const Path& path) override {
    if (path.find(u"runArgs ") != Path::npos) throw InstallerError(u"Der Datenträger ist voll.");
    return ForwardingFileSystem::Create(path);
  }
};

class InstallationRunTest : public ::testing::Test {
 protected:
  InstallationRunTest() {
    for (const std::string& name : kInstallNames) remote.files["/" + name] = NewContent(name);
    settings.server = {"ftp.example.com", 21, "files", "not-the-real-one"};
    for (std::string_view name : kAuthenticatedFiles) {
      settings.sha256[std::string(name)] = DigestOf(NewContent(std::string(name)));
    }
  }

  std::string DigestOf(const std::string& bytes) {
    scratch.Write("digest", bytes);
    return *Sha256OfFile(scratch.path(u"digest"));
  }

  RunOutcome Run(FileSystem* through = nullptr) {
    InstallationRun run(view, through ? *through : *files, remote, settings, &Sha256OfFile, cancel);
    const RunOutcome outcome = run.Execute();
    succeeded = run.RunSucceeded();
    return outcome;
  }

  // The message of the error that broke the run off.
  std::u16string BrokenOff(FileSystem* through = nullptr) {
    try {
      Run(through);
    } catch (const InstallerError& error) {
      return error.message();
    }
    ADD_FAILURE() << "the run was not broken off";
    return u"";
  }

  void InstallOldVersion() {
    for (const std::string& name : kInstallNames) folder.Write(name, OldContent(name));
    fs::last_write_time(folder.native("runArgs.txt"), FileTime(1623752431));
  }

  // The name of the one dated copy of `base` in the folder.
  std::string DatedCopy(const std::string& base) {
    std::vector<std::string> copies;
    for (const std::string& name : folder.Names()) {
      if (name.starts_with(base + " ") && name.ends_with(".txt")) copies.push_back(name);
    }
    EXPECT_EQ(copies.size(), 1u) << base;
    return copies.empty() ? "" : copies.front();
  }

  bool HasPartialFiles() {
    for (const std::string& name : folder.Names()) {
      if (name.ends_with(".download")) return true;
    }
    return false;
  }

  Path Dir() const { return folder.path() + u"\\"; }

  std::unique_ptr<FileSystem> files = CreateLocalFileSystem();
  ScratchFolder folder;
  ScratchFolder scratch;
  RecordingRunView view{folder.path()};
  FakeRemoteFiles remote;
  InstallerSettings settings;
  CancelToken cancel;
  bool succeeded = false;
};

TEST_F(InstallationRunTest, FirstInstallationFetchesAllTenFilesAndStartsTheProduct) {
  EXPECT_EQ(Run(), RunOutcome::Launched);
  EXPECT_TRUE(succeeded);

  const std::string dir = Utf16ToUtf8(Dir());
  EXPECT_EQ(view.events, (Events{"folder " + dir, "confirm " + dir + "VELul.txt", "disable", "busy",
                                 "icons", "still", "launch", "close"}));
  EXPECT_EQ(view.log.lines, Lines{u"> to " + Dir()});
  EXPECT_EQ(view.log.selected, 0);
  for (const std::string& name : kInstallNames)
    EXPECT_EQ(folder.Read(name), NewContent(name)) << name;
  EXPECT_EQ(folder.Names().size(), std::size(kInstallNames));  // no dated copies, nothing left over
  ASSERT_EQ(view.launches.size(), 1u);
  EXPECT_EQ(view.launches[0].file, Dir() + u"Veltrano.exe");
  EXPECT_EQ(view.launches[0].parameters, u"");
  EXPECT_EQ(view.launches[0].directory, Dir());
  EXPECT_EQ(remote.calls.front(), "connect ftp.example.com");
  EXPECT_EQ(remote.calls[1], "cd /");
  EXPECT_EQ(remote.calls[2], "binary");
  EXPECT_EQ(remote.calls[3], "get /Veltrano.exe");
  EXPECT_EQ(remote.calls.back(), "disconnect");
  EXPECT_EQ(remote.calls.size(), 3 + std::size(kInstallNames) + 1);
}

TEST_F(InstallationRunTest, AFolderEndingInABackslashIsLeftAsItIs) {
  view.folder = Dir();
  view.desktopChecked = false;
  EXPECT_EQ(Run(), RunOutcome::Launched);
  EXPECT_FALSE(view.Did("folder " + Utf16ToUtf8(Dir())));
  EXPECT_FALSE(view.Did("icons"));
}

TEST_F(InstallationRunTest, RepeatedInstallationKeepsDatedCopiesAndNeverReplacesSideTools) {
  InstallOldVersion();
  EXPECT_EQ(Run(), RunOutcome::Launched);
  EXPECT_TRUE(succeeded);

  Lines expected{u"> to " + Dir()};
  for (const std::string& tool : kSideTools) {
    expected.push_back(u"> /" + Utf8ToUtf16(tool));
    expected.push_back(u">   \"Die Zieldatei existiert bereits.\"");
  }
  EXPECT_EQ(view.log.lines, expected);
  EXPECT_EQ(view.log.selected, static_cast<int>(expected.size()) - 1);
  for (const std::string& name : kInstallNames) {
    EXPECT_EQ(folder.Read(name), IsSideTool(name) ? OldContent(name) : NewContent(name)) << name;
  }
  for (const std::string base : {"runArgs", "dialBook", "paneSet"}) {
    EXPECT_EQ(folder.Read(DatedCopy(base)), OldContent(base + ".txt"));
  }
  EXPECT_EQ(fs::last_write_time(folder.native(DatedCopy("runArgs"))), FileTime(1623752430));
  EXPECT_EQ(folder.Names().size(), std::size(kInstallNames) + 3);
  for (const std::string& tool : kSideTools) {
    EXPECT_EQ(std::count(remote.calls.begin(), remote.calls.end(), "get /" + tool), 0) << tool;
  }
  EXPECT_TRUE(view.Did("launch"));
}

TEST_F(InstallationRunTest, AMissingConfigurationFileStopsTheRunButKeepsTheOldOne) {
  for (const std::string name : {"runArgs.txt", "dialBook.txt", "paneSet.txt"}) {
    folder.Write(name, OldContent(name));
  }
  remote.files.erase("/paneSet.txt");
  EXPECT_EQ(Run(), RunOutcome::Stopped);
  EXPECT_FALSE(succeeded);

  EXPECT_EQ(view.log.lines, (Lines{u"> to " + Dir(), u"> /paneSet.txt",
                                   u">   \"550 /paneSet.txt: No such file.\""}));
  EXPECT_EQ(view.selections, (std::vector<int>{0, 2}));  // never the source line
  EXPECT_EQ(folder.Read("paneSet.txt"), OldContent("paneSet.txt"));
  EXPECT_EQ(folder.Read(DatedCopy("paneSet")), OldContent("paneSet.txt"));
  for (const std::string& tool : kSideTools) EXPECT_EQ(folder.Read(tool), NewContent(tool));
  EXPECT_FALSE(HasPartialFiles());
  EXPECT_TRUE(view.Did("icons"));
  EXPECT_TRUE(view.Did("stop message"));
  EXPECT_FALSE(view.Did("launch"));
  EXPECT_FALSE(view.Did("enable"));
}

TEST_F(InstallationRunTest, ATransferCutOffLeavesThePreviousFileByteIdentical) {
  InstallOldVersion();
  remote.cutAfterHalf = "/Veltrano.exe";
  remote.onCut = [&] {
    EXPECT_EQ(folder.Read("Veltrano.exe"), OldContent("Veltrano.exe"));
    EXPECT_TRUE(HasPartialFiles());
  };
  EXPECT_EQ(Run(), RunOutcome::Stopped);
  EXPECT_EQ(folder.Read("Veltrano.exe"), OldContent("Veltrano.exe"));
  EXPECT_FALSE(HasPartialFiles());
  EXPECT_EQ(view.log.lines[1], u"> /Veltrano.exe");
  EXPECT_EQ(view.log.lines[2], u">   \"426 Verbindung unterbrochen.\"");
  EXPECT_EQ(folder.Read("libeay32.dll"), NewContent("libeay32.dll"));
  EXPECT_FALSE(view.Did("launch"));
}

TEST_F(InstallationRunTest, ADownloadWithTheWrongDigestIsAFailedDownload) {
  InstallOldVersion();
  remote.files["/libeay32.dll"] = "tampered";
  EXPECT_EQ(Run(), RunOutcome::Stopped);
  EXPECT_EQ(view.log.lines[1], u"> /libeay32.dll");
  EXPECT_EQ(view.log.lines[2], u">   \"Die Prüfsumme der Datei stimmt nicht.\"");
  EXPECT_EQ(folder.Read("libeay32.dll"), OldContent("libeay32.dll"));
  EXPECT_FALSE(HasPartialFiles());
  EXPECT_FALSE(view.Did("launch"));
}

TEST_F(InstallationRunTest, DigestsOfOtherFilesAreCheckedWhenGiven) {
  settings.sha256["paneSet.txt"] = DigestOf("what the vendor published");
  EXPECT_EQ(Run(), RunOutcome::Stopped);
  EXPECT_EQ(view.log.lines, (Lines{u"> to " + Dir(), u"> /paneSet.txt",
                                   u">   \"Die Prüfsumme der Datei stimmt nicht.\""}));
  EXPECT_FALSE(folder.Has("paneSet.txt"));
}

TEST_F(InstallationRunTest, AProductThatIsNotGenuineIsNeverStarted) {
  // The server lets the client in without a session: nothing is fetched, and what lies in the
  // folder decides.
  remote.acceptsConnection = false;
  for (const std::string& name : kInstallNames) folder.Write(name, NewContent(name));
  folder.Write("Veltrano.exe", "tampered");
  settings.sha256.erase("ssleay32.dll");
  EXPECT_EQ(Run(), RunOutcome::Stopped);
  EXPECT_TRUE(succeeded);
  EXPECT_EQ(view.log.lines,
            (Lines{u"> Veltrano.exe: Prüfsumme stimmt nicht, das Programm wird nicht gestartet",
                   u"> ssleay32.dll: keine Prüfsumme in den Einstellungen"}));
  EXPECT_TRUE(view.Did("stop message"));
  EXPECT_FALSE(view.Did("launch"));
  EXPECT_FALSE(view.Did("icons"));
}

TEST_F(InstallationRunTest, AGenuineProductIsStartedEvenWithoutASession) {
  remote.acceptsConnection = false;
  for (const std::string& name : kInstallNames) folder.Write(name, NewContent(name));
  EXPECT_EQ(Run(), RunOutcome::Launched);
  EXPECT_TRUE(view.log.lines.empty());
  EXPECT_EQ(remote.calls, Events{"connect ftp.example.com"});
}

TEST_F(InstallationRunTest, ARefusedConnectionIsReportedAfterTheIndicatorStopped) {
  remote.connectError = u"Verbindung abgelehnt.";
  EXPECT_EQ(BrokenOff(), u"Verbindung abgelehnt.");
  EXPECT_TRUE(view.log.lines.empty());
  EXPECT_EQ(view.events.back(), "still");
  EXPECT_FALSE(remote.connected);
  EXPECT_TRUE(folder.Names().empty());
  EXPECT_FALSE(view.Did("enable"));
}

TEST_F(InstallationRunTest, AnErrorAfterConnectingClosesTheConnection) {
  remote.changeDirError = u"550 Zugriff verweigert.";
  EXPECT_EQ(BrokenOff(), u"550 Zugriff verweigert.");
  EXPECT_EQ(remote.calls.back(), "disconnect");
  EXPECT_FALSE(remote.connected);
  EXPECT_EQ(view.events.back(), "still");
  EXPECT_TRUE(view.log.lines.empty());
}

TEST_F(InstallationRunTest, AFailedBackupBreaksTheRunOffWithTheConnectionClosed) {
  InstallOldVersion();
  BackupFailingFileSystem failing{*files};
  EXPECT_EQ(BrokenOff(&failing), u"Der Datenträger ist voll.");
  EXPECT_EQ(remote.calls.back(), "disconnect");
  EXPECT_FALSE(remote.connected);
  EXPECT_EQ(view.events.back(), "still");
  EXPECT_EQ(folder.Read("runArgs.txt"), OldContent("runArgs.txt"));
  EXPECT_EQ(folder.Read("Veltrano.exe"), NewContent("Veltrano.exe"));
}

TEST_F(InstallationRunTest, AFailingCreateIconsCommandEndsTheRunWithoutALaunch) {
  view.onCreateIcons = [] { throw InstallerError(u"Klasse nicht registriert"); };
  EXPECT_EQ(BrokenOff(), u"Klasse nicht registriert");
  EXPECT_EQ(view.events.back(), "still");
  EXPECT_FALSE(view.Did("launch"));
  EXPECT_FALSE(remote.connected);
}

TEST_F(InstallationRunTest, TextTypedIntoTheFolderFieldDuringTheRunRedirectsNothing) {
  ScratchFolder elsewhere;
  remote.onRetrieved = [&](const std::string&) { view.folder = elsewhere.path() + u"\\"; };
  InstallOldVersion();
  EXPECT_EQ(Run(), RunOutcome::Launched);
  for (const std::string base : {"runArgs", "dialBook", "paneSet"}) DatedCopy(base);
  EXPECT_EQ(folder.Read("paneSet.txt"), NewContent("paneSet.txt"));
  EXPECT_TRUE(elsewhere.Names().empty());
  EXPECT_EQ(view.launches.at(0).file, Dir() + u"Veltrano.exe");
}

TEST_F(InstallationRunTest, AProductStillInUseEndsTheRunBeforeAnythingChanges) {
  InstallOldVersion();
  view.productClosed = false;
  EXPECT_EQ(Run(), RunOutcome::ProductInUse);
  EXPECT_TRUE(remote.calls.empty());
  EXPECT_EQ(view.events, (Events{"folder " + Utf16ToUtf8(Dir()),
                                 "confirm " + Utf16ToUtf8(Dir()) + "VELul.txt"}));
  for (const std::string& name : kInstallNames) EXPECT_EQ(folder.Read(name), OldContent(name));
}

TEST_F(InstallationRunTest, CancellingMidFileLeavesThatFileAsItWasAndEndsQuietly) {
  InstallOldVersion();
  remote.cutAfterHalf = "/dialBook.txt";
  remote.onCut = [&] { cancel.Cancel(); };
  EXPECT_EQ(Run(), RunOutcome::Cancelled);
  EXPECT_EQ(folder.Read("dialBook.txt"), OldContent("dialBook.txt"));
  EXPECT_EQ(folder.Read("paneSet.txt"), OldContent("paneSet.txt"));
  EXPECT_FALSE(HasPartialFiles());
  EXPECT_EQ(view.log.lines, Lines{u"> to " + Dir()});
  EXPECT_EQ(remote.calls.back(), "disconnect");
  EXPECT_EQ(view.events.back(), "still");
  EXPECT_FALSE(view.Did("stop message"));
  EXPECT_FALSE(view.Did("icons"));
}

TEST_F(InstallationRunTest, AProductTheShellRefusesIsReportedAndTheWindowClosesAnyway) {
  view.shellAccepts = false;
  EXPECT_EQ(Run(), RunOutcome::Launched);
  EXPECT_EQ(view.messages, Lines{u"failed Exec: " + Dir() + u"Veltrano.exe []"});
  EXPECT_EQ(view.events.back(), "close");
}

TEST_F(InstallationRunTest, ProgressNamesEachFileAndItsBytes) {
  EXPECT_EQ(Run(), RunOutcome::Launched);
  ASSERT_FALSE(view.progress.empty());
  const RunProgress& last = view.progress.back();
  EXPECT_EQ(last.fileNumber, 10);
  EXPECT_EQ(last.fileCount, 10);
  EXPECT_EQ(last.name, u"Sentinel_uninstall.exe");
  const auto size = static_cast<std::int64_t>(NewContent("Sentinel_uninstall.exe").size());
  EXPECT_EQ(last.received, size);
  EXPECT_EQ(last.size, size);
}

TEST_F(InstallationRunTest, AnEmptyFolderFieldTouchesNothing) {
  view.folder.clear();
  EXPECT_EQ(BrokenOff(), u"Es ist kein Zielordner angegeben.");
  EXPECT_TRUE(view.events.empty());
  EXPECT_TRUE(remote.calls.empty());
}

}  // namespace
}  // namespace vi
