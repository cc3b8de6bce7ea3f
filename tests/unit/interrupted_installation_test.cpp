// An installation whose process ends at any step, and the next start that puts the folder in
// order: the folder then holds one whole release and nothing of ours.

#include "core/install/interrupted_installation.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <functional>

#include "core/install/installation_run.h"
#include "core/install/journal.h"
#include "core/install/staging.h"
#include "platform/local_file_system.h"
#include "platform/system_crypto.h"
#include "unit/support/fake_remote_files.h"
#include "unit/support/forwarding_file_system.h"
#include "unit/support/install_names.h"
#include "unit/support/recording_run_view.h"
#include "unit/support/results.h"
#include "unit/support/scratch_folder.h"
#include "unit/support/signed_release.h"

namespace vi {
namespace {

using Contents = std::map<std::string, std::string>;

// Counts the steps that change the folder for good (a journal write, a move, a removal) and
// calls `atStep` before each; a fixed clock keeps the dated copies' names the same in every run.
class SteppingFileSystem : public ForwardingFileSystem {
 public:
  using ForwardingFileSystem::ForwardingFileSystem;

  // Only a file whose path ends in the journal's name is wrapped, so writes to other files, such
  // as staged downloads, pass through uncounted. A failed create is returned as it came, before
  // anything dereferences it.
  Result<std::unique_ptr<File>> Create(const Path& path) override {
    Result<std::unique_ptr<File>> file = ForwardingFileSystem::Create(path);
    if (!file || !path.ends_with(kJournalFile)) return file;
    return std::make_unique<JournalFile>(std::move(*file), *this);
  }
  // The step is announced before the move is forwarded, so a callback that ends the process leaves
  // this move undone. Remove keeps the same order.
  Status Replace(const Path& from, const Path& to) override {
    Step("move");
    return ForwardingFileSystem::Replace(from, to);
  }
  bool Remove(const Path& path) override {
    Step("remove");
    return ForwardingFileSystem::Remove(path);
  }
  LocalTime Now() override { return {2026, 12, 16, 10, 20, 30}; }

  void Step(std::string what) {
    // Recording first makes the number passed on count from 1: the first step is reported as 1 and
    // its name is steps[0].
    steps.push_back(std::move(what));
    if (atStep) atStep(steps.size());
  }

  std::vector<std::string> steps;
  // May stay empty; the steps are then only recorded.
  std::function<void(std::size_t step)> atStep;

 private:
  class JournalFile : public File {
   public:
    JournalFile(std::unique_ptr<File> inner, SteppingFileSystem& owner)
        : inner_(std::move(inner)), owner_(owner) {}
    Result<std::size_t> Read(char* buffer, std::size_t capacity) override {
      return inner_->Read(buffer, capacity);
    }
    Result<std::size_t> Write(const char* data, std::size_t size) override {
      // Each write to the journal is one step, and it is a mark only when its bytes are exactly
      // the completing line. Were that line written together with others, it would count as an
      // ordinary journal step and the search for the mark would fail.
      owner_.Step(std::string_view(data, size) == kJournalCompleteLine ? "mark" : "journal");
      return inner_->Write(data, size);
    }
    Result<std::int64_t> Size() override { return inner_->Size(); }
    Status Flush() override { return inner_->Flush(); }
    Status Truncate() override { return inner_->Truncate(); }
    std::optional<FileStamp> FixedStamp() override { return inner_->FixedStamp(); }

   private:
    std::unique_ptr<File> inner_;
    SteppingFileSystem& owner_;
  };
};

class InterruptedInstallation : public ::testing::Test {
 protected:
  InterruptedInstallation() {
    for (const std::string& name : kInstallNames) {
      release[name] = "new " + name;
      if (name != "BlankOut.exe" && name != "Sentinel.exe") folder.Write(name, "old " + name);
    }
    const SignedList signedList = SignRelease(vendor, release);
    for (const auto& [name, bytes] : release) remote.files["/" + name] = bytes;
    remote.files["/SHA256SUMS"] = signedList.list;
    remote.files["/SHA256SUMS.sig"] = signedList.signature;
    TrustVendor(settings, {&vendor});
    // The record of the release installed before; a whole release keeps it or the new one.
    const SignedList old =
        SignRelease(vendor, {{"Veltrano.exe", "old Veltrano.exe"}}, ReleaseHeaderLines("0.9"));
    folder.Write("VeltranoInst.release", old.list);
    folder.Write("VeltranoInst.release.sig", old.signature);
    oldRelease = folder.Contents();
  }

  Result<RunOutcome> Install(FileSystem& files, RemoteFiles& server) {
    RecordingRunView view(folder.path());
    InstallationRun run(view, files, server, settings, *crypto, cancel);
    return run.Execute();
  }

#ifndef _WIN32
  // Runs the installation in a child process that ends at once, as if killed, where `ends`
  // says; true when it did end there.
  bool InstallInAChildThatEnds(const std::function<void(SteppingFileSystem&)>& ends) {
    // The child gets its own copy of the fixture's memory, so steps and settings changed there
    // never reach the parent. The folder on disk is what both share, and what the parent examines
    // afterwards.
    const pid_t child = fork();
    if (child == 0) {
      SteppingFileSystem stepping(*files);
      ends(stepping);
      static_cast<void>(Install(stepping, remote));
      // Leaves without unwinding, so the child neither destroys the fixture nor runs on into the
      // rest of the test. The status 0 differs from kEnded and tells the parent that the
      // installation was never cut short.
      _exit(0);
    }
    int status = 0;
    EXPECT_EQ(waitpid(child, &status, 0), child);
    return WIFEXITED(status) && WEXITSTATUS(status) == kEnded;
  }
#endif

  // The next start, with the server out of reach: it puts the folder in order before anything.
  std::vector<std::u16string> StartAgainWithoutTheServer() {
    FakeRemoteFiles unreachable;
    unreachable.connectError = u"Keine Verbindung.";
    RecordingRunView view(folder.path());
    InstallationRun run(view, *files, unreachable, settings, *crypto, cancel);
    // The run must still fail on the connection; its log therefore holds what was done before the
    // server was needed.
    EXPECT_EQ(FailureOf(run.Execute()), u"Keine Verbindung.");
    return view.log.lines;
  }

  static constexpr int kEnded = 77;
  VendorKey vendor;
  ReleaseFiles release;
  InstallerSettings settings;
  std::unique_ptr<Crypto> crypto = ValueOf(CreateSystemCrypto());
  std::unique_ptr<FileSystem> files = CreateLocalFileSystem();
  ScratchFolder folder;
  FakeRemoteFiles remote;
  CancelToken cancel;
  Contents oldRelease;
};

// A child process that ends at once, as a killed one does, needs fork: these run natively.
#ifndef _WIN32
TEST_F(InterruptedInstallation, EndingAtAnyStepOfTheReplacementLeavesOneWholeRelease) {
  // A whole installation, to learn its steps and what it leaves.
  SteppingFileSystem stepping(*files);
  ASSERT_EQ(ValueOf(Install(stepping, remote)), RunOutcome::Launched);
  const std::vector<std::string> steps = stepping.steps;
  const Contents newRelease = folder.Contents();
  ASSERT_EQ(newRelease.size(), 16u) << "ten files, three dated copies, the records";
  ASSERT_EQ(newRelease.at("VeltranoInst.release"), remote.files["/SHA256SUMS"]);
  const auto mark = std::find(steps.begin(), steps.end(), "mark");
  ASSERT_NE(mark, steps.end());
  ASSERT_EQ(steps.front(), "journal");

  for (std::size_t end = 1; end <= steps.size(); ++end) {
    SCOPED_TRACE("ended before step " + std::to_string(end) + ", " + steps[end - 1]);
    for (const auto& [name, bytes] : oldRelease) folder.Write(name, bytes);
    for (const auto& [name, bytes] : newRelease) {
      if (!oldRelease.contains(name)) std::filesystem::remove(folder.native(name));
    }
    ASSERT_EQ(folder.Contents(), oldRelease);
    ASSERT_TRUE(InstallInAChildThatEnds([&](SteppingFileSystem& dying) {
      dying.atStep = [&](std::size_t step) {
        if (step == end) _exit(kEnded);
      };
    }));
    const bool markWritten = end > static_cast<std::size_t>(mark - steps.begin()) + 1;
    const std::vector<std::u16string> log = StartAgainWithoutTheServer();
    EXPECT_EQ(folder.Contents(), markWritten ? newRelease : oldRelease);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log[0], markWritten ? u"> Eine unterbrochene Installation wurde abgeschlossen."
                                  : u"> Eine unterbrochene Installation wurde zurückgenommen.");
  }
}

TEST_F(InterruptedInstallation, EndingDuringTheDownloadLeavesTheOldReleaseAndNoStagedFile) {
  for (const std::string cut : {"/Veltrano.exe", "/paneSet.txt", "/Sentinel.exe"}) {
    SCOPED_TRACE(cut);
    remote.cutAfterHalf = cut;
    // Set before the fork, so the child inherits it and ends halfway through the named file. The
    // next start uses another server object and never meets the cut.
    remote.onCut = [] { _exit(kEnded); };
    ASSERT_TRUE(InstallInAChildThatEnds([](SteppingFileSystem&) {}));
    // Without this check the test would also pass if the child had ended before writing anything.
    EXPECT_NE(folder.Contents(), oldRelease) << "the child left nothing to clean up";
    EXPECT_EQ(
        StartAgainWithoutTheServer(),
        std::vector<std::u16string>{u"> Eine unterbrochene Installation wurde zurückgenommen."});
    EXPECT_EQ(folder.Contents(), oldRelease);
  }
}

#endif

TEST_F(InterruptedInstallation, AJournalThatCannotBeReadIsReportedAndLeft) {
  std::string entries;
  // Each entry is 69 bytes, so the loop stops after 950 of them, at 65550 bytes, just past 65536.
  while (entries.size() <= 64 * 1024) {
    entries += "file|Veltrano.exe|~vi0123456789abcdef.staged|~vi0123456789abcdef.old\n";
  }
  const std::string kJournals[] = {
      "VeltranoInst journal 1\nfile|../../etc/passwd|x|y\nready\n",
      "VeltranoInst journal 1\n" + entries + "ready\n",  // longer than any the installer writes
  };
  // Has the form of the installer's own names, so a cleanup that ran despite the unreadable
  // journal would show up in the comparison below.
  folder.Write("~vi0123456789abcdef.old", "an old file");
  for (const std::string& journal : kJournals) {
    folder.Write("VeltranoInst.journal", journal);
    const Contents before = folder.Contents();
    RecordingRunView view(folder.path());
    InstallationRun run(view, *files, remote, settings, *crypto, cancel);
    EXPECT_EQ(FailureOf(run.Execute()),
              u"Das Journal \"" + folder.path(u"VeltranoInst.journal") + u"\" ist nicht lesbar.");
    EXPECT_EQ(folder.Contents(), before);
    EXPECT_TRUE(remote.calls.empty()) << "the run went on";
  }
}

TEST_F(InterruptedInstallation, OnlyOurOwnFilesAreTakenAway) {
  folder.Write("~vi0123456789abcdef.staged", "a staged file");
  folder.Write("~vi0123456789abcdef.txt", "the user's");
  folder.Write("Veltrano.exe.0123456789abcdef0123456789abcdef.staged", "not of this form");
  Contents expected = folder.Contents();
  expected.erase("~vi0123456789abcdef.staged");
  // There is no journal here; the one staged file is enough for the result to be PutBack.
  EXPECT_EQ(ValueOf(RecoverInterruptedInstallation(*files, folder.path() + u"\\")),
            Recovery::PutBack);
  EXPECT_EQ(folder.Contents(), expected);
  // A second pass finds nothing more to do, so the two similarly named files do not count as
  // leftovers either.
  EXPECT_EQ(ValueOf(RecoverInterruptedInstallation(*files, folder.path() + u"\\")), Recovery::None);
}

}  // namespace
}  // namespace vi
