/*
 * Runs whole installations against a real scratch folder and a fake server, then compares the
 * folder, the log, the view's events and the server's calls with what is expected. The fixture
 * signs a release of ten files and publishes it. A test bends the file system, the server or the
 * view, and calls Run for an outcome or BrokenOff for an error. Both go through Execute, which
 * builds a new InstallationRun over the same fixture objects. A second run in one test therefore
 * sees the folder, the log and the bends the first one left, unless the test resets them.
 */
#include "core/install/installation_run.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <set>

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

namespace fs = std::filesystem;
using Lines = std::vector<std::u16string>;
using Events = std::vector<std::string>;

// The content depends on the name, so files mixed up in a move would show. New and old content
// also differ in length: for Veltrano.exe 4 + 12 + 5000 = 5016 bytes against 16.
std::string NewContent(const std::string& name) { return "new " + name + std::string(5000, '+'); }
std::string OldContent(const std::string& name) { return "old " + name; }

fs::file_time_type FileTime(std::int64_t secondsSinceEpoch) {
  // The file clock may count from another epoch than the system clock, so the seconds are
  // converted and not used as a raw file time.
  return fs::file_time_type::clock::from_sys(
      std::chrono::system_clock::time_point(std::chrono::seconds(secondsSinceEpoch)));
}

// Bends single calls of the real file system.
class BendingFileSystem : public ForwardingFileSystem {
 public:
  using ForwardingFileSystem::ForwardingFileSystem;
  Result<std::unique_ptr<File>> Create(const Path& path) override {
    // An unset hook, or one returning a successful Status, lets the real call go ahead. A failed
    // Status ends the call here, before anything exists on disk.
    if (onCreate) {
      if (Status bent = onCreate(path); !bent) return std::move(bent).error();
    }
    return ForwardingFileSystem::Create(path);
  }
  std::unique_ptr<File> OpenExisting(const Path& path) override {
    auto file = ForwardingFileSystem::OpenExisting(path);
    // The backslash makes this match a whole file name: "dialBook.txt" fits the installed file but
    // not its dated copy, which has a time between base name and ending.
    if (file && path.ends_with(u"\\" + sizeSlipsOf))
      return std::make_unique<Slipping>(std::move(file));
    return file;
  }
  Result<std::unique_ptr<File>> CreateNew(const Path& path) override {
    Result<std::unique_ptr<File>> file = ForwardingFileSystem::CreateNew(path);
    if (!file) return file;
    // The record is kept under the path the file was created with. A later rename does not change
    // it, so `flushed` still holds the staging names after the files have moved.
    return std::make_unique<Recorded>(std::move(*file), *this, path);
  }
  std::unique_ptr<File> OpenUnwritable(const Path& path) override {
    auto file = ForwardingFileSystem::OpenUnwritable(path);
    // A file that could not be opened is neither listed nor counted, so `unwritable` and
    // `openUnwritable` speak of real holds only.
    if (!file) return file;
    unwritable.push_back(path);
    return std::make_unique<Counted>(std::move(file), openUnwritable);
  }
  Status Replace(const Path& from, const Path& to) override {
    // Tests also use this hook as a probe: it runs just before the move and, by returning
    // Status(), lets the move happen.
    if (onReplace) {
      if (Status bent = onReplace(from, to); !bent) return bent;
    }
    return ForwardingFileSystem::Replace(from, to);
  }
  bool CanReplace(const Path& path) override {
    // A held path is refused without asking the real file system, which would find nothing in its
    // way.
    return !held.contains(path) && ForwardingFileSystem::CanReplace(path);
  }
  std::vector<std::u16string> ProgramsUsing(const Path& path) override {
    return held.contains(path) ? std::vector<std::u16string>{u"Veltrano", u"Editor"}
                               : std::vector<std::u16string>{};
  }

  // A call fails with what these return.
  std::function<Status(const Path&)> onCreate;
  std::function<Status(const Path& from, const Path& to)> onReplace;
  std::u16string sizeSlipsOf;    // its size is told one byte larger than it is
  std::set<Path> held;           // held open by another program
  // Grows over all runs of one test, because nothing but a new write to the same file takes a path
  // out.
  std::set<Path> flushed;        // staged files flushed after their last write
  std::vector<Path> unwritable;  // the files opened so that nobody may write them
  int openUnwritable = 0;        // how many of them are open

 private:
  class Slipping : public File {
   public:
    explicit Slipping(std::unique_ptr<File> inner) : inner_(std::move(inner)) {}
    Result<std::size_t> Read(char* b, std::size_t c) override { return inner_->Read(b, c); }
    Result<std::size_t> Write(const char* d, std::size_t s) override { return inner_->Write(d, s); }
    // Only the size is wrong; reads still deliver the true bytes. A copy that trusts the size
    // finds itself one byte short.
    Result<std::int64_t> Size() override { return ValueOf(inner_->Size()) + 1; }
    Status Flush() override { return inner_->Flush(); }
    Status Truncate() override { return inner_->Truncate(); }
    std::optional<FileStamp> FixedStamp() override { return inner_->FixedStamp(); }

   private:
    std::unique_ptr<File> inner_;
  };
  class Counted : public File {
   public:
    Counted(std::unique_ptr<File> inner, int& open) : inner_(std::move(inner)), open_(open) {
      // Counting in constructor and destructor ties the number to the life of the handle, so it
      // falls however the holder lets go of it.
      ++open_;
    }
    ~Counted() override { --open_; }
    Result<std::size_t> Read(char* b, std::size_t c) override { return inner_->Read(b, c); }
    Result<std::size_t> Write(const char* d, std::size_t s) override { return inner_->Write(d, s); }
    Result<std::int64_t> Size() override { return inner_->Size(); }
    Status Flush() override { return inner_->Flush(); }
    std::optional<FileStamp> FixedStamp() override { return inner_->FixedStamp(); }
    Status Truncate() override { return inner_->Truncate(); }

   private:
    std::unique_ptr<File> inner_;
    // Refers to the counter in the BendingFileSystem, which must therefore outlive each file it
    // has handed out. The same goes for `owner_` in Recorded.
    int& open_;
  };
  class Recorded : public File {
   public:
    Recorded(std::unique_ptr<File> inner, BendingFileSystem& owner, Path path)
        : inner_(std::move(inner)), owner_(owner), path_(std::move(path)) {}
    Result<std::size_t> Read(char* b, std::size_t c) override { return inner_->Read(b, c); }
    Result<std::size_t> Write(const char* d, std::size_t s) override {
      // The mark goes before the write is tried, so even a write that fails leaves the file
      // counted as unflushed.
      owner_.flushed.erase(path_);
      return inner_->Write(d, s);
    }
    Result<std::int64_t> Size() override { return inner_->Size(); }
    Status Truncate() override { return inner_->Truncate(); }
    Status Flush() override {
      Status flushed = inner_->Flush();
      // A failed flush leaves the path unmarked, and its error is passed on unchanged.
      if (flushed) owner_.flushed.insert(path_);
      return flushed;
    }
    std::optional<FileStamp> FixedStamp() override { return inner_->FixedStamp(); }

   private:
    std::unique_ptr<File> inner_;
    BendingFileSystem& owner_;
    Path path_;
  };
};

// GoogleTest builds a new fixture for each test, so folder, server and vendor key are not shared
// between tests. Within one test they are shared by all runs.
class InstallationRunTest : public ::testing::Test {
 protected:
  InstallationRunTest() {
    for (const std::string& name : kInstallNames) release[name] = NewContent(name);
    settings.server = {"ftp.example.com", 21, "files", "not-the-real-one"};
    // Makes this fixture's key the one the run accepts. A list signed by another VendorKey is
    // refused, as the test with `other` shows.
    TrustVendor(settings, {&vendor});
    Publish();
  }

  // Puts the release, its list and the list's signature on the server.
  void Publish() {
    const SignedList signedList = SignRelease(vendor, release);
    // Adds and overwrites but removes nothing. A name erased from `release` before a second
    // Publish stays on the server while the new list lacks it.
    for (const auto& [name, bytes] : release) remote.files["/" + name] = bytes;
    remote.files["/SHA256SUMS"] = signedList.list;
    remote.files["/SHA256SUMS.sig"] = signedList.signature;
  }

  Result<RunOutcome> Execute() {
    InstallationRun run(view, bending, remote, settings, *crypto, cancel);
    Result<RunOutcome> outcome = run.Execute();
    // Read while the run still exists, and also when Execute gave an error, so tests of broken-off
    // runs can check it too.
    succeeded = run.RunSucceeded();
    return outcome;
  }
  // Stopped, ProductInUse, Cancelled and NotStarted are ordinary outcomes and arrive here. A run
  // that ends with an error has no outcome and is checked through BrokenOff.
  RunOutcome Run() { return ValueOf(Execute()); }

  // The message of the error that broke the run off.
  std::u16string BrokenOff() { return FailureOf(Execute()); }

  void InstallOldVersion() {
    for (const std::string& name : kInstallNames) folder.Write(name, OldContent(name));
    // An odd number of seconds. The dated copy is later expected to carry 1623752430, the even
    // second below it.
    fs::last_write_time(folder.native("runArgs.txt"), FileTime(1623752431));
    // The snapshot for ExpectFolderAsBefore. A test that changes the folder afterwards on purpose
    // has to take it again.
    before = folder.Contents();
  }

  // The name of the one dated copy of `base` in the folder.
  std::string DatedCopy(const std::string& base) {
    std::vector<std::string> copies;
    for (const std::string& name : folder.Names()) {
      // The space after the base name keeps the installed file out: "dialBook yymmdd-hhnnss.txt"
      // matches, "dialBook.txt" does not.
      if (name.starts_with(base + " ") && name.ends_with(".txt")) copies.push_back(name);
    }
    // EXPECT and not ASSERT, since ASSERT returns without a value and this function has to return
    // one. With no copy found the result is an empty name.
    EXPECT_EQ(copies.size(), 1u) << base;
    return copies.empty() ? "" : copies.front();
  }

  // Called from hooks in the middle of a run, it shows what is staged at that moment; after the
  // run it would show what was left behind.
  std::vector<std::string> TemporaryFiles() {
    std::vector<std::string> names;
    for (const std::string& name : folder.Names()) {
      if (IsTemporaryName(Utf8ToUtf16(name))) names.push_back(name);
    }
    return names;
  }

  void ExpectFolderAsBefore() {
    // Compares the complete contents, so a leftover staging file or dated copy fails just as a
    // changed file does. Without an earlier InstallOldVersion `before` is empty, and the folder
    // would have to be empty as well.
    EXPECT_EQ(folder.Contents(), before);
    EXPECT_FALSE(view.Did("launch"));
  }

  // The scratch path has no final backslash. The view starts with it in that form, while the run's
  // own paths are built on the form with one.
  Path Dir() const { return folder.path() + u"\\"; }

  VendorKey vendor;
  ReleaseFiles release;
  std::unique_ptr<Crypto> crypto = ValueOf(CreateSystemCrypto());
  // Declared before `bending`, which is built on it, as `folder` is before `view`. Members are
  // initialised in the order of declaration and destroyed in reverse, so this order has to stay.
  std::unique_ptr<FileSystem> files = CreateLocalFileSystem();
  BendingFileSystem bending{*files};
  ScratchFolder folder;
  std::map<std::string, std::string> before;
  RecordingRunView view{folder.path()};
  FakeRemoteFiles remote;
  InstallerSettings settings;
  CancelToken cancel;
  bool succeeded = false;
};

TEST_F(InstallationRunTest, FirstInstallationFetchesTheListThenAllTenFilesAndStartsTheProduct) {
  EXPECT_EQ(Run(), RunOutcome::Launched);
  EXPECT_TRUE(succeeded);

  const std::string dir = Utf16ToUtf8(Dir());
  // The "folder" event is the field being rewritten with its final backslash. The order matters:
  // the question comes before the window is disabled, and the indicator is still again before the
  // product is launched.
  EXPECT_EQ(view.events, (Events{"folder " + dir, "confirm " + dir + "VELul.txt", "disable", "busy",
                                 "icons", "still", "register", "launch", "close"}));
  // A run without trouble logs just its target. Any further line is a report, which takes two: the
  // name, then the reason.
  EXPECT_EQ(view.log.lines, Lines{u"> to " + Dir()});
  for (const std::string& name : kInstallNames)
    EXPECT_EQ(folder.Read(name), NewContent(name)) << name;
  // The record of the release, no dated copies, nothing left over.
  EXPECT_EQ(folder.Read("VeltranoInst.release"), remote.files["/SHA256SUMS"]);
  EXPECT_EQ(folder.Read("VeltranoInst.release.sig"), remote.files["/SHA256SUMS.sig"]);
  // The side tools it put there are its own.
  EXPECT_EQ(folder.Read("VeltranoInst.tools"),
            "StampSet.exe\r\nBlankOut.exe\r\nSentinel.exe\r\nSentinel_uninstall.exe\r\n");
  // 10 + 3 = 13 names: the ten files, the list, its signature and the record of the side tools. A
  // journal or a staging file left behind would make it more.
  EXPECT_EQ(folder.Names().size(), std::size(kInstallNames) + 3);
  ASSERT_EQ(view.launches.size(), 1u);
  EXPECT_EQ(view.launches[0].file, Dir() + u"Veltrano.exe");
  EXPECT_EQ(view.launches[0].directory, Dir());
  // The complete traffic in order. List and signature come before the first file, because each
  // file is checked against the list, and nothing follows the disconnect.
  EXPECT_EQ(
      remote.calls,
      (Events{"connect ftp.example.com", "cd /", "binary", "get /SHA256SUMS", "get /SHA256SUMS.sig",
              "get /Veltrano.exe", "get /libeay32.dll", "get /ssleay32.dll", "get /runArgs.txt",
              "get /dialBook.txt", "get /paneSet.txt", "get /StampSet.exe", "get /BlankOut.exe",
              "get /Sentinel.exe", "get /Sentinel_uninstall.exe", "disconnect"}));
}

TEST_F(InstallationRunTest, AFolderEndingInABackslashIsLeftAsItIs) {
  view.folder = Dir();
  // With the desktop box cleared the run leaves out the shortcut step, hence no "icons" event
  // below.
  view.desktopChecked = false;
  EXPECT_EQ(Run(), RunOutcome::Launched);
  EXPECT_FALSE(view.Did("folder " + Utf16ToUtf8(Dir())));
  EXPECT_FALSE(view.Did("icons"));
}

TEST_F(InstallationRunTest, RepeatedInstallationKeepsDatedCopiesAndNeverReplacesSideTools) {
  InstallOldVersion();
  EXPECT_EQ(Run(), RunOutcome::Launched);
  EXPECT_TRUE(succeeded);

  // One target line and two lines for each of the four side tools, nine in all. A side tool
  // already present is reported, yet the run still succeeds.
  Lines expected{u"> to " + Dir()};
  for (const std::string& tool : kSideTools) {
    expected.push_back(u"> /" + Utf8ToUtf16(tool));
    expected.push_back(u">   \"Die Zieldatei existiert bereits.\"");
  }
  EXPECT_EQ(view.log.lines, expected);
  for (const std::string& name : kInstallNames) {
    EXPECT_EQ(folder.Read(name), IsSideTool(name) ? OldContent(name) : NewContent(name)) << name;
  }
  for (const std::string base : {"runArgs", "dialBook", "paneSet"}) {
    EXPECT_EQ(folder.Read(DatedCopy(base)), OldContent(base + ".txt"));
  }
  // 1623752431 was set on the original, so its time is carried over to the copy, but brought down
  // to an even second.
  EXPECT_EQ(fs::last_write_time(folder.native(DatedCopy("runArgs"))), FileTime(1623752430));
  // The side tools that were there before are the user's: none is recorded.
  EXPECT_EQ(folder.Read("VeltranoInst.tools"), "");
  // 10 + 3 + 3 = 16 names: the files, the three records, and a dated copy for each of the three
  // text files.
  EXPECT_EQ(folder.Names().size(), std::size(kInstallNames) + 3 + 3);
  for (const std::string& tool : kSideTools) {
    EXPECT_EQ(std::count(remote.calls.begin(), remote.calls.end(), "get /" + tool), 0) << tool;
  }
  EXPECT_TRUE(view.Did("launch"));
}

TEST_F(InstallationRunTest, ARequiredFileMissingAfterThreeWereStagedChangesNothing) {
  InstallOldVersion();
  remote.files.erase("/runArgs.txt");
  std::vector<std::string> stagedMeanwhile;
  remote.onRetrieved = [&](const std::string& path) {
    // The hook runs while the file just fetched still has its temporary name. The program and the
    // two libraries make three, which proves there was something to clear away afterwards.
    if (path == "/ssleay32.dll") stagedMeanwhile = TemporaryFiles();
  };
  EXPECT_EQ(Run(), RunOutcome::Stopped);
  EXPECT_FALSE(succeeded);

  EXPECT_EQ(stagedMeanwhile.size(), 3u);
  // The run goes on after the failure, so every file is reported.
  const std::u16string exists = u">   \"Die Zieldatei existiert bereits.\"";
  EXPECT_EQ(view.log.lines,
            (Lines{u"> to " + Dir(), u"> /runArgs.txt", u">   \"550 /runArgs.txt: No such file.\"",
                   u"> /StampSet.exe", exists, u"> /BlankOut.exe", exists, u"> /Sentinel.exe",
                   exists, u"> /Sentinel_uninstall.exe", exists}));
  EXPECT_EQ(view.selections, (std::vector<int>{0, 2, 4, 6, 8, 10}));  // never the source line
  EXPECT_EQ(std::count(remote.calls.begin(), remote.calls.end(), "get /paneSet.txt"), 1);
  ExpectFolderAsBefore();  // no staged file, no dated copy
  // A stopped run still reaches the shortcut step and the closing message. A run broken off by an
  // error reaches neither, as the test of the failed goodbye shows.
  EXPECT_TRUE(view.Did("icons"));
  EXPECT_TRUE(view.Did("stop message"));
  EXPECT_FALSE(view.Did("enable"));
}

TEST_F(InstallationRunTest, StagingFilesHaveNamesNobodyGuessesAndAreFlushedBeforeTheyAreUsed) {
  std::vector<std::string> stagingNames;
  remote.onRetrieved = [&](const std::string& path) {
    // The program is the first file fetched, so the one temporary file present now is its own.
    // at() would throw if there were none.
    if (path == "/Veltrano.exe") stagingNames.push_back(TemporaryFiles().at(0));
  };
  bending.onReplace = [&](const Path& from, const Path&) {
    // Checked at the moment of the move, since a flush that came later would not protect the file
    // taking the installed name.
    if (from.ends_with(u".staged")) {
      EXPECT_TRUE(bending.flushed.contains(from)) << "not flushed";
    }
    return Status();
  };
  EXPECT_EQ(Run(), RunOutcome::Launched);
  // Emptied files no longer match the list and are fetched again, but side tools that exist are
  // kept, even empty ones. With StampSet.exe removed the second run stages 6 + 1 = 7 files.
  for (const std::string& name : kInstallNames) folder.Write(name, "");
  fs::remove(folder.native("StampSet.exe"));
  EXPECT_EQ(Run(), RunOutcome::Launched);

  ASSERT_EQ(stagingNames.size(), 2u);
  EXPECT_NE(stagingNames[0], stagingNames[1]);
  for (const std::string& name : stagingNames) {
    EXPECT_TRUE(IsTemporaryName(Utf8ToUtf16(name))) << name;
    EXPECT_TRUE(name.ends_with(".staged")) << name;
  }
  // The second run stages no record: it is the server's list already, and the side tools it
  // installed are recorded as before.
  EXPECT_EQ(bending.flushed.size(), std::size(kInstallNames) + 7 + 3);
}

TEST_F(InstallationRunTest, ATransferCutOffChangesNothing) {
  InstallOldVersion();
  remote.cutAfterHalf = "/Veltrano.exe";
  // Looks at the folder while the half file is there. Without this, an unchanged folder at the end
  // could also mean that nothing had been written.
  remote.onCut = [&] { EXPECT_EQ(TemporaryFiles().size(), 1u); };
  EXPECT_EQ(Run(), RunOutcome::Stopped);
  ExpectFolderAsBefore();
  // Only the first report is read, because the four existing side tools are reported after it.
  EXPECT_EQ(view.log.lines[1], u"> /Veltrano.exe");
  EXPECT_EQ(view.log.lines[2], u">   \"426 Verbindung unterbrochen.\"");
}

TEST_F(InstallationRunTest, AFileThatDiffersFromTheListIsNotInstalledAndNothingElseIs) {
  InstallOldVersion();
  fs::remove(folder.native("StampSet.exe"));  // side tools are fetched only where missing
  // StampSet.exe went after InstallOldVersion took its snapshot, so the snapshot is taken again.
  before = folder.Contents();
  // One file that would replace an old one, and one that would be new in the folder; both have to
  // stop the run.
  for (const std::string name : {"libeay32.dll", "StampSet.exe"}) {
    // A new view has an empty log and no events, so nothing from the pass before can satisfy the
    // checks.
    view = RecordingRunView(folder.path());
    remote.files["/" + name] = NewContent(name) + "tampered";
    EXPECT_EQ(Run(), RunOutcome::Stopped) << name;
    ExpectFolderAsBefore();
    const auto named =
        std::find(view.log.lines.begin(), view.log.lines.end(), u"> /" + Utf8ToUtf16(name));
    ASSERT_NE(named, view.log.lines.end()) << name;
    // The reason stands on the line after the name.
    EXPECT_EQ(named[1],
              u">   \"Die Prüfsumme der Datei stimmt nicht mit der Dateiliste überein.\"");
    // Puts the right bytes back, so that the next pass has a single fault.
    remote.files["/" + name] = NewContent(name);
  }
}

TEST_F(InstallationRunTest, AFileOnTheServerButNotInTheListIsNotInstalled) {
  // The second Publish signs a list of nine names, while the bytes of BlankOut.exe remain on the
  // server from the constructor.
  release.erase("BlankOut.exe");
  Publish();
  EXPECT_EQ(Run(), RunOutcome::Stopped);
  EXPECT_TRUE(folder.Names().empty());
  EXPECT_EQ(view.log.lines, (Lines{u"> to " + Dir(), u"> /BlankOut.exe",
                                   u">   \"Die Datei fehlt in der Dateiliste.\""}));
}

TEST_F(InstallationRunTest, AListThatIsNotTheVendorsChangesNothing) {
  VendorKey other;
  const SignedList good = SignRelease(vendor, release);
  struct Case {
    const char* what;
    // No value means that the server does not have the file, which is not the same as an empty
    // file.
    std::optional<std::string> list, signature;
    std::u16string logged, reasonPart;
  };
  // The empty list carries a valid signature, so it is refused for being empty and not for its
  // signature. The newline added after signing names no other file, yet it changes the signed
  // bytes. The oversized list is one byte over the limit, and size is the reason expected although
  // the signature does not fit either.
  const Case cases[] = {
      {"signed by another key", good.list, SignRelease(other, release).signature, u"SHA256SUMS",
       u"Die Signatur der Dateiliste stimmt nicht."},
      {"changed after signing", good.list + "\n", good.signature, u"SHA256SUMS",
       u"Die Signatur der Dateiliste stimmt nicht."},
      {"list missing", std::nullopt, good.signature, u"SHA256SUMS", u"550 /SHA256SUMS"},
      {"signature missing", good.list, std::nullopt, u"SHA256SUMS.sig", u"550 /SHA256SUMS.sig"},
      {"empty list", "", vendor.Sign(""), u"SHA256SUMS", u"Die Dateiliste ist leer."},
      {"signature not DER", good.list, "garbage", u"SHA256SUMS", u"keine gültige ECDSA-Form"},
      {"list too large", std::string(kMaxChecksumList + 1, '\n'), good.signature, u"SHA256SUMS",
       u"zu groß"},
  };
  InstallOldVersion();
  for (const Case& c : cases) {
    view = RecordingRunView(folder.path());
    remote.calls.clear();
    // Both go first, so a case without a value finds the file really missing and not the one from
    // the pass before.
    remote.files.erase("/SHA256SUMS");
    remote.files.erase("/SHA256SUMS.sig");
    if (c.list) remote.files["/SHA256SUMS"] = *c.list;
    if (c.signature) remote.files["/SHA256SUMS.sig"] = *c.signature;
    EXPECT_EQ(Run(), RunOutcome::Stopped) << c.what;
    ExpectFolderAsBefore();
    // Target, name and reason, nothing more. Unlike a missing release file, a bad list ends the
    // run at once, so the side tools are not reported.
    ASSERT_EQ(view.log.lines.size(), 3u) << c.what;
    EXPECT_EQ(view.log.lines[1], u"> /" + c.logged) << c.what;
    EXPECT_NE(view.log.lines[2].find(c.reasonPart), Path::npos) << Utf16ToUtf8(view.log.lines[2]);
    EXPECT_TRUE(view.Did("stop message"));
    EXPECT_EQ(std::count(remote.calls.begin(), remote.calls.end(), "get /Veltrano.exe"), 0);
  }
}

TEST_F(InstallationRunTest, WithoutAVerifiedListTheProductIsNeverStarted) {
  // The server lets the client in without a session: nothing is fetched, not even the list.
  remote.acceptsConnection = false;
  // The folder already holds exactly what the release has, so the missing list is the one thing
  // that keeps the program from being started.
  for (const std::string& name : kInstallNames) folder.Write(name, NewContent(name));
  EXPECT_EQ(Run(), RunOutcome::Stopped);
  EXPECT_EQ(view.log.lines,
            Lines{u"> Veltrano.exe: keine geprüfte Dateiliste, das Programm wird nicht gestartet"});
  EXPECT_FALSE(view.Did("launch"));
}

// Where the system can keep others from writing the held program, writing it fails and the
// verified program is started; elsewhere the change is found before the start.
TEST_F(InstallationRunTest, AProductChangedAfterItsReplacementIsNotStarted) {
  const std::u16string changed =
      u"> Veltrano.exe: Datei nach der Prüfung verändert, das Programm wird nicht gestartet";
  struct Case {
    const char* what;
    std::function<void()> change;
    std::u16string logged;
    bool writing;  // the hold keeps it from happening on Windows
  };
  // In the second case the bytes are the same and only the file is another one. It still counts as
  // changed, so comparing the content again would not be enough.
  const Case cases[] = {
      {"written over", [&] { folder.Write("Veltrano.exe", "swapped"); }, changed, true},
      {"replaced by a copy of the same bytes",
       [&] {
         folder.Write("copy", folder.Read("Veltrano.exe"));
         // Takes the refusal where the program is held. The overload without it would throw out of
         // the hook.
         std::error_code refused;
         fs::rename(folder.native("copy"), folder.native("Veltrano.exe"), refused);
       },
       changed, true},
#ifndef _WIN32
      // Windows lets the held program be marked for removal (the hold lets it be moved into
      // place), and Wine still opens a file so marked; it goes when the hold ends.
      {"removed", [&] { fs::remove(folder.native("Veltrano.exe")); },
       u"> Veltrano.exe: Datei fehlt oder ist nicht lesbar", false},
#endif
  };
  for (const Case& c : cases) {
    view = RecordingRunView(folder.path());
    // This hook runs after the files have been replaced and before the launch, the very gap the
    // test is about.
    view.onCreateIcons = c.change;
#ifdef _WIN32
    // Here the change itself failed, so the verified bytes are still in place and the launch is
    // right.
    if (c.writing) {
      EXPECT_EQ(Run(), RunOutcome::Launched) << c.what;
      EXPECT_EQ(folder.Read("Veltrano.exe"), NewContent("Veltrano.exe")) << c.what;
      continue;
    }
#endif
    EXPECT_EQ(Run(), RunOutcome::Stopped) << c.what;
    EXPECT_EQ(view.log.lines.back(), c.logged) << c.what;
    EXPECT_FALSE(view.Did("launch")) << c.what;
  }
}

// From the moment its digest matched until it is started, nobody may write the program.
TEST_F(InstallationRunTest, TheProgramIsHeldFromItsCheckUntilItsStart) {
  std::vector<int> held;  // when each file has arrived, and before the shortcut
  remote.onRetrieved = [&](const std::string&) { held.push_back(bending.openUnwritable); };
  view.onCreateIcons = [&] { held.push_back(bending.openUnwritable); };
  EXPECT_EQ(Run(), RunOutcome::Launched);
  // The list, its signature and the program itself arrive before the hold.
  std::vector<int> expected = {0, 0, 0};
  // 3 + 10 = 13 entries. List, signature and program arrive with no hold; the nine other files and
  // the shortcut step then each find one.
  expected.resize(3 + std::size(kInstallNames), 1);
  EXPECT_EQ(held, expected);
  ASSERT_EQ(bending.unwritable.size(), 1u);
  // It is opened under its staging name, so the hold begins before the move into place and has to
  // last through it.
  EXPECT_TRUE(IsTemporaryName(bending.unwritable[0].substr(Dir().size())))
      << Utf16ToUtf8(bending.unwritable[0]);
  EXPECT_EQ(bending.openUnwritable, 0);
}

TEST_F(InstallationRunTest, ADatedCopyThatFailsKeepsEveryFileAsItWas) {
  struct Case {
    const char* what;
    std::function<void()> bend;
    std::u16string reasonPart;
  };
  // The first bend matches "dialBook " with the space, so only the dated copy fails. In the
  // second, dialBook.txt holds 16 bytes but is told as 17, so a complete copy seems one byte
  // short.
  const Case cases[] = {
      {"the copy cannot be created",
       [&] {
         bending.onCreate = [](const Path& path) {
           if (path.find(u"dialBook ") != Path::npos) {
             return Status(InstallerError(u"Der Datenträger ist voll."));
           }
           return Status();
         };
       },
       u"Der Datenträger ist voll."},
      {"the copy comes out short", [&] { bending.sizeSlipsOf = u"dialBook.txt"; },
       u"Die datierte Kopie ist nicht vollständig"},
  };
  InstallOldVersion();
  for (const Case& c : cases) {
    view = RecordingRunView(folder.path());
    // Takes off the bend of the case before; otherwise the second case would fail for the first
    // one's reason.
    bending.onCreate = nullptr;
    bending.sizeSlipsOf.clear();
    c.bend();
    EXPECT_EQ(Run(), RunOutcome::Stopped) << c.what;
    EXPECT_FALSE(succeeded);
    EXPECT_EQ(view.log.lines.at(9), u"> /dialBook.txt") << c.what;
    EXPECT_NE(view.log.lines.at(10).find(c.reasonPart), Path::npos) << c.what;
    ExpectFolderAsBefore();  // no dated copy either, whole or in part
    // The connection is already closed when the dated copies are made.
    EXPECT_FALSE(remote.connected);
  }
}

TEST_F(InstallationRunTest, AReplacementThatFailsHalfWayPutsEveryReplacedFileBack) {
  InstallOldVersion();
  bending.onReplace = [&](const Path& from, const Path& to) {
    // Only the new file's way in is barred. Moves that bring old files back do not come from a
    // ".staged" name and go through.
    if (from.ends_with(u".staged") && to == Dir() + u"dialBook.txt") {
      return Status(InstallerError(u"Zugriff verweigert"));
    }
    return Status();
  };
  EXPECT_EQ(Run(), RunOutcome::Stopped);
  EXPECT_FALSE(succeeded);
  ExpectFolderAsBefore();  // the dated copies gone again
  EXPECT_EQ(view.log.lines.end()[-2], u"> /dialBook.txt");
  EXPECT_EQ(view.log.lines.back(), u">   \"Zugriff verweigert\"");
  EXPECT_TRUE(view.Did("stop message"));
}

TEST_F(InstallationRunTest, AnOldFileThatCannotBePutBackIsAnErrorThatKeepsTheDatedCopies) {
  InstallOldVersion();
  // paneSet.txt cannot be replaced, and the old program then cannot return to its name.
  bending.onReplace = [&](const Path& from, const Path& to) {
    // Two failures are needed: the first starts the way back, the second keeps it from being
    // completed. The other old files can return.
    const bool stuck = (from.ends_with(u".staged") && to == Dir() + u"paneSet.txt") ||
                       (from.ends_with(u".old") && to == Dir() + u"Veltrano.exe");
    return stuck ? Status(InstallerError(u"Zugriff verweigert")) : Status();
  };
  // A folder that is neither old nor new is an error and not a Stopped outcome.
  EXPECT_NE(BrokenOff().find(u"ließ sich nicht vollständig zurücknehmen"), Path::npos);
  EXPECT_FALSE(succeeded);
  EXPECT_FALSE(view.Did("launch"));
  const auto named = std::find(view.log.lines.begin(), view.log.lines.end(), u"> /Veltrano.exe");
  ASSERT_NE(named, view.log.lines.end());
  const std::u16string where = u">   \"Die alte Datei liegt jetzt unter " + Dir();
  ASSERT_TRUE(named[1].starts_with(where)) << Utf16ToUtf8(named[1]);
  // The name of the kept file is the 23 characters after the folder. If such names change in
  // length, this number has to follow.
  const std::string kept = Utf16ToUtf8(named[1].substr(where.size(), 23));
  EXPECT_EQ(folder.Read(kept), OldContent("Veltrano.exe"));
  for (const std::string base : {"runArgs", "dialBook", "paneSet"}) {
    EXPECT_EQ(folder.Read(DatedCopy(base)), OldContent(base + ".txt"));
  }
  EXPECT_TRUE(folder.Has("VeltranoInst.journal"));

  // Once the file may move again, the next start puts the old release back.
  bending.onReplace = nullptr;
  // Stops the second run right after it has put things back, so the folder shows the result of
  // that alone.
  remote.connectError = u"Keine Verbindung.";
  view = RecordingRunView(folder.path());
  EXPECT_EQ(BrokenOff(), u"Keine Verbindung.");
  EXPECT_EQ(view.log.lines.at(0), u"> Eine unterbrochene Installation wurde zurückgenommen.");
  // The whole contents are compared, so the journal and the dated copies must be gone as well.
  EXPECT_EQ(folder.Contents(), before);
}

TEST_F(InstallationRunTest, TheSessionMayNotEndWhileFilesAreReplaced) {
  InstallOldVersion();
  std::vector<bool> heldAtEachMove;
  bending.onReplace = [&](const Path&, const Path&) {
    heldAtEachMove.push_back(view.sessionEndHeld);
    return Status();
  };
  EXPECT_EQ(Run(), RunOutcome::Launched);
  // 15 fits two moves for each of the six replaced files, the old one aside and the new one in,
  // and one for each of the three records. The side tools stay and add none.
  EXPECT_EQ(heldAtEachMove, std::vector<bool>(15, true));
  EXPECT_FALSE(view.sessionEndHeld);
}

TEST_F(InstallationRunTest, AFolderTooLongForTheInstallationsNamesIsRefusedBeforeTheDownload) {
  // The longest name the run gives a file is a dated copy: "dialBook yymmdd-hhnnss.txt".
  const std::size_t kLongestName = 26;
  // A folder of `length` characters with its final backslash, made of parts of at most 50.
  const auto folderOfLength = [&](std::size_t length) {
    fs::path native = folder.native();
    Path path = folder.path();
    while (path.size() + 1 < length) {
      // The 2 leaves room for the backslash before the part and the final one. From a path of 40
      // to a length of 234 the parts are 50, 50, 50 and 39, which gives 233 and the final
      // backslash.
      std::size_t part = std::min<std::size_t>(length - path.size() - 2, 50);
      // With 51 characters to go, a part of 50 would leave room for a bare backslash. 49 leaves 2,
      // a backslash and one letter.
      if (length - path.size() - 2 - part == 1) --part;  // no part of one backslash alone
      native /= std::string(part, 'd');
      path.append(1, u'\\').append(part, u'd');
    }
    // The folder must exist, or the run could refuse it for being missing and not for its length.
    fs::create_directories(native);
    EXPECT_EQ(path.size() + 1, length);
    return path + u"\\";
  };
  for (const auto language : {Language::German, Language::English}) {
    // 234 + 26 = 260 characters, one too many: the classic Windows limit of 260 includes the
    // terminating null. The 233 used further down give 259 and pass.
    view = RecordingRunView(folderOfLength(260 - kLongestName));
    view.language = language;
    EXPECT_EQ(BrokenOff(), language == Language::German ? u"Der Pfad des Zielordners ist zu lang."
                                                        : u"The target folder's path is too long.");
    EXPECT_TRUE(remote.calls.empty());
  }
  view = RecordingRunView(folderOfLength(259 - kLongestName));
  EXPECT_EQ(Run(), RunOutcome::Launched);
}

TEST_F(InstallationRunTest, AReadOnlyInstalledFileIsNamedAndNothingIsCopiedOrReplaced) {
  InstallOldVersion();
  // Changes the right to write and not the content, so the snapshot just taken still holds.
  fs::permissions(folder.native("dialBook.txt"),
                  fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  EXPECT_EQ(Run(), RunOutcome::Stopped);
  EXPECT_FALSE(succeeded);
  ExpectFolderAsBefore();
  EXPECT_EQ(view.log.lines.end()[-2], u"> /dialBook.txt");
  EXPECT_EQ(view.log.lines.back(), u">   \"Die Datei ist schreibgeschützt.\"");
  EXPECT_TRUE(view.Did("stop message"));
}

TEST_F(InstallationRunTest, AFileInUseIsAskedAboutBeforeAnythingIsFetched) {
  InstallOldVersion();
  bending.held.insert(Dir() + u"libeay32.dll");
  EXPECT_EQ(Run(), RunOutcome::ProductInUse);  // no answer is Cancel
  ExpectFolderAsBefore();
  EXPECT_TRUE(remote.calls.empty());
  ASSERT_EQ(view.inUseQuestions.size(), 1u);
  EXPECT_EQ(view.inUseQuestions[0].name, u"libeay32.dll");
  EXPECT_EQ(view.inUseQuestions[0].programs, (std::vector<std::u16string>{u"Veltrano", u"Editor"}));
  // The question comes before the window is disabled, so a cancelled run leaves it usable.
  EXPECT_FALSE(view.Did("disable"));

  int asked = 0;
  // True means try again. After the first answer the file is still held, so the run has to look
  // anew and ask a second time; the second answer finds it free.
  view.onFileInUse = [&] {
    if (++asked == 2) bending.held.clear();
    return true;
  };
  EXPECT_EQ(Run(), RunOutcome::Launched);
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(folder.Read("libeay32.dll"), NewContent("libeay32.dll"));
}

TEST_F(InstallationRunTest, AFileTakenInUseWhileFetchingIsAskedAboutBeforeTheReplacement) {
  InstallOldVersion();
  remote.onRetrieved = [&](const std::string& path) {
    // paneSet.txt is the last file fetched here, as the side tools stay. The check before the
    // download has passed by then, so a second one must notice the program.
    if (path == "/paneSet.txt") bending.held.insert(Dir() + u"Veltrano.exe");
  };
  EXPECT_EQ(Run(), RunOutcome::ProductInUse);
  ExpectFolderAsBefore();
  EXPECT_EQ(view.inUseQuestions.size(), 1u);
  EXPECT_EQ(view.events.back(), "still");
}

TEST_F(InstallationRunTest, ARefusedConnectionIsReportedAfterTheIndicatorStopped) {
  remote.connectError = u"Verbindung abgelehnt.";
  EXPECT_EQ(BrokenOff(), u"Verbindung abgelehnt.");
  // Not even the target is logged, as that line comes only after the connection stands.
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

// The goodbye comes after the last transfer and before anything is replaced: when it fails, the
// run is broken off with the folder as it was.
TEST_F(InstallationRunTest, AFailedGoodbyeBreaksTheRunOffBeforeAnythingChanges) {
  InstallOldVersion();
  remote.disconnectError = u"Der FTP-Server hat die Abmeldung nicht bestätigt (500 No).";
  EXPECT_EQ(BrokenOff(), *remote.disconnectError);
  ExpectFolderAsBefore();  // no staged file, no dated copy, nothing replaced
  // A goodbye that failed is not tried a second time while the run is cleaning up.
  EXPECT_EQ(std::count(remote.calls.begin(), remote.calls.end(), "disconnect"), 1);
  EXPECT_FALSE(remote.connected);
  EXPECT_EQ(view.events.back(), "still");
  EXPECT_FALSE(view.Did("icons"));
  EXPECT_FALSE(view.Did("stop message"));
}

// The installation is whole without the shortcut: a warning, then the launch as always.
TEST_F(InstallationRunTest, AFailingCreateIconsCommandIsAWarningAfterACompleteInstallation) {
  view.createIconsError = u"Klasse nicht registriert";
  EXPECT_EQ(Run(), RunOutcome::Launched);
  EXPECT_TRUE(succeeded);
  EXPECT_EQ(view.log.lines,
            (Lines{u"> to " + Dir(), u"> /Veltrano.lnk", u">   \"Klasse nicht registriert\""}));
  for (const std::string& name : kInstallNames) EXPECT_EQ(folder.Read(name), NewContent(name));
  EXPECT_TRUE(view.Did("launch"));
  // The warning stays in the log; no message box holds up the launch.
  EXPECT_TRUE(view.messages.empty());
}

TEST_F(InstallationRunTest, TextTypedIntoTheFolderFieldDuringTheRunRedirectsNothing) {
  ScratchFolder elsewhere;
  // The field changes as early as the arrival of the list, before any release file. The run must
  // keep the folder it read at the start.
  remote.onRetrieved = [&](const std::string&) { view.folder = elsewhere.path() + u"\\"; };
  InstallOldVersion();
  EXPECT_EQ(Run(), RunOutcome::Launched);
  // Called for the check inside it: exactly one dated copy has to lie in the original folder.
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
  // The run ends with the question itself: no "disable", no "busy", so there is nothing to undo in
  // the window.
  EXPECT_EQ(view.events, (Events{"folder " + Utf16ToUtf8(Dir()),
                                 "confirm " + Utf16ToUtf8(Dir()) + "VELul.txt"}));
  for (const std::string& name : kInstallNames) EXPECT_EQ(folder.Read(name), OldContent(name));
}

TEST_F(InstallationRunTest, CancellingMidFileChangesNothingAndEndsQuietly) {
  InstallOldVersion();
  remote.cutAfterHalf = "/dialBook.txt";
  // Cancelling from within the cut makes both happen at once. The run has to end as Cancelled and
  // not report the broken transfer.
  remote.onCut = [&] { cancel.Cancel(); };
  EXPECT_EQ(Run(), RunOutcome::Cancelled);
  ExpectFolderAsBefore();
  EXPECT_EQ(view.log.lines, Lines{u"> to " + Dir()});
  EXPECT_EQ(remote.calls.back(), "disconnect");
  EXPECT_EQ(view.events.back(), "still");
  EXPECT_FALSE(view.Did("stop message"));
  EXPECT_FALSE(view.Did("icons"));
}

TEST_F(InstallationRunTest, AProductTheShellRefusesIsReportedAndTheWindowClosesAnyway) {
  view.shellAccepts = false;
  EXPECT_EQ(Run(), RunOutcome::NotStarted);
  // The files are installed completely, so the installation counts as a success although the
  // product did not start.
  EXPECT_TRUE(succeeded);
  EXPECT_EQ(view.messages, Lines{u"failed Exec: " + Dir() + u"Veltrano.exe []"});
  EXPECT_EQ(view.events.back(), "close");
}

TEST_F(InstallationRunTest, ProgressNamesTheServerThenEachFileAndItsBytesInAll) {
  EXPECT_EQ(Run(), RunOutcome::Launched);
  ASSERT_FALSE(view.progress.empty());
  EXPECT_EQ(view.progress.front().fileNumber, 0) << "connecting";
  EXPECT_EQ(view.progress.front().name, u"ftp.example.com");
  std::int64_t all = 0;
  // Each file has 5004 bytes and the length of its name, 50168 in all. The last one has 5026, so
  // 45142 must have come before it.
  for (const std::string& name : kInstallNames) all += NewContent(name).size();
  const RunProgress& last = view.progress.back();
  EXPECT_EQ(last.fileNumber, 10);
  EXPECT_EQ(last.fileCount, 10);
  EXPECT_EQ(last.name, u"Sentinel_uninstall.exe");
  const auto size = static_cast<std::int64_t>(NewContent("Sentinel_uninstall.exe").size());
  EXPECT_EQ(last.received, size);
  EXPECT_EQ(last.size, size);
  EXPECT_EQ(last.before, all - size);
  EXPECT_EQ(last.total, all);
}

TEST_F(InstallationRunTest, TheTotalLeavesOutTheFilesThatStayAndIsUnknownWithoutASize) {
  InstallOldVersion();  // the side tools stay as they are
  std::int64_t fetched = 0;
  for (const std::string& name : kInstallNames) {
    if (!IsSideTool(name)) fetched += NewContent(name).size();
  }
  EXPECT_EQ(Run(), RunOutcome::Launched);
  EXPECT_EQ(view.progress.back().total, fetched);
  // The last reports are about side tools that stay and add no bytes, so everything fetched
  // already lies before them.
  EXPECT_EQ(view.progress.back().before, fetched);

  view.progress.clear();
  remote.tellsSizes = false;
  // The other files match the list after the run above, so this is the only one fetched. Without
  // its size the total is unknown, not zero.
  folder.Write("libeay32.dll", "damaged");  // one file to fetch again
  EXPECT_EQ(Run(), RunOutcome::Launched);
  EXPECT_EQ(view.progress.back().total, std::nullopt);

  // Files installed as the list has them are not fetched, so they are not in the total either.
  view.progress.clear();
  remote.tellsSizes = true;
  folder.Write("libeay32.dll", "damaged");
  EXPECT_EQ(Run(), RunOutcome::Launched);
  EXPECT_EQ(view.progress.back().total,
            static_cast<std::int64_t>(NewContent("libeay32.dll").size()));
}

TEST_F(InstallationRunTest, AFolderGoneBeforeTheDownloadIsNamedAndNotMadeAgain) {
  view.folder = Dir() + u"gone\\";
  EXPECT_EQ(BrokenOff(), u"Der Zielordner \"" + Dir() + u"gone\\\" ist nicht vorhanden.");
  EXPECT_TRUE(remote.calls.empty());
  EXPECT_TRUE(folder.Names().empty());
}

TEST_F(InstallationRunTest, AnEmptyFolderFieldTouchesNothing) {
  view.folder.clear();
  EXPECT_EQ(BrokenOff(), u"Es ist kein Zielordner angegeben.");
  // The check comes before the field is touched and before the question about the product.
  EXPECT_TRUE(view.events.empty());
  EXPECT_TRUE(remote.calls.empty());
}

}  // namespace
}  // namespace vi
