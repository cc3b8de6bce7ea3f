// The uninstaller: what it takes out of a folder, from the installed release's record and the
// record of the side tools, and its run, all or nothing.

#include <gtest/gtest.h>

#include <set>

#include "core/install/installation_run.h"
#include "core/install/journal.h"
#include "core/install/removal_plan.h"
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
using Names = std::set<std::string>;
using Contents = std::map<std::string, std::string>;

// The record as the installation left it; one whose release did not list StampSet.exe, which the
// folder holds all the same; one changed after it was signed, or signed by another key; none.
enum class Record { Genuine, WithoutStampSet, Tampered, OtherKey, Missing };

struct PlanCase {
  const char* title;
  Record record;
  const char* tools;  // the side tools' record; null for none
  bool removeConfig;
  Names removed;
};

void PrintTo(const PlanCase& c, std::ostream* out) { *out << c.title; }

const Names kProduct = {"Veltrano.exe", "libeay32.dll", "ssleay32.dll", "VeltranoInst.release",
                        "VeltranoInst.release.sig"};
const Names kConfig = {"runArgs.txt", "dialBook.txt", "paneSet.txt", "runArgs 261216-102030.txt",
                       "paneSet 250101-000000.txt"};

Names Join(std::initializer_list<Names> parts) {
  Names joined;
  for (const Names& part : parts) joined.insert(part.begin(), part.end());
  return joined;
}

class RemovalPlanTest : public testing::TestWithParam<PlanCase> {
 protected:
  VendorKey vendor, stranger;
  std::unique_ptr<Crypto> crypto = ValueOf(CreateSystemCrypto());
  std::unique_ptr<FileSystem> files = CreateLocalFileSystem();
  ScratchFolder folder;
};

TEST_P(RemovalPlanTest, RemovesWhatTheInstallationPutThereAndNothingElse) {
  const PlanCase& c = GetParam();
  ReleaseFiles release;
  for (const std::string& name : kInstallNames) release[name] = "bytes of " + name;
  // Listed by the vendor, but no file the installer puts into a folder.
  release["extra.dll"] = "x";
  ReleaseFiles listed = release;
  if (c.record == Record::WithoutStampSet) listed.erase("StampSet.exe");
  SignedList record = SignRelease(c.record == Record::OtherKey ? stranger : vendor, listed);
  if (c.record == Record::Tampered) record.list += std::string(64, '0') + "  notes.txt\n";
  for (const auto& [name, bytes] : release) folder.Write(name, bytes);
  // The user's own files (two named like dated copies), the uninstaller itself and the dated
  // copies.
  for (const char* name :
       {"notes.txt", "VeltranoInst.exe", "runArgs 261216-102030.txt", "paneSet 250101-000000.txt",
        "VELul.txt", "runArgs mine.txt", "dialBook 261216-10203.txt"}) {
    folder.Write(name, "");
  }
  if (c.record != Record::Missing) {
    folder.Write("VeltranoInst.release", record.list);
    folder.Write("VeltranoInst.release.sig", record.signature);
  }
  if (c.tools) folder.Write("VeltranoInst.tools", c.tools);
  InstallerSettings settings;
  TrustVendor(settings, {&vendor});

  const Result<RemovalPlan> plan = PlanFolderRemoval(*files, *crypto, settings.vendorKeys,
                                                     folder.path() + u"\\", c.removeConfig);
  if (c.removed.empty()) {
    EXPECT_FALSE(plan) << "refused: nothing may be removed";
    return;
  }
  ASSERT_TRUE(plan) << Utf16ToUtf8(plan.error().message());
  EXPECT_EQ(plan->version, "1.0.0");
  Names removed;
  for (const std::u16string& name : plan->remove) removed.insert(Utf16ToUtf8(name));
  EXPECT_EQ(removed, c.removed);
}

INSTANTIATE_TEST_SUITE_P(
    Table, RemovalPlanTest,
    testing::Values(
        PlanCase{"every side tool installed", Record::Genuine,
                 "StampSet.exe\r\nBlankOut.exe\r\nSentinel.exe\r\nSentinel_uninstall.exe\r\n",
                 false,
                 Join({kProduct,
                       {"StampSet.exe", "BlankOut.exe", "Sentinel.exe", "Sentinel_uninstall.exe",
                        "VeltranoInst.tools"}})},
        // Side tools that were there before the first installation are the user's.
        PlanCase{
            "two side tools were there before", Record::Genuine,
            "BlankOut.exe\nSentinel_uninstall.exe\n", false,
            Join({kProduct, {"BlankOut.exe", "Sentinel_uninstall.exe", "VeltranoInst.tools"}})},
        PlanCase{"an installation without the side tools' record", Record::Genuine, nullptr, false,
                 kProduct},
        // A record that names a file of the user's or of the product gives it no side tool's
        // rule: only side tools count.
        PlanCase{"the side tools' record names other files", Record::Genuine,
                 "notes.txt\nrunArgs.txt\nextra.dll\n", false,
                 Join({kProduct, {"VeltranoInst.tools"}})},
        // Only a file of the installed release is the product's.
        PlanCase{"a side tool that the release did not list", Record::WithoutStampSet,
                 "StampSet.exe\nBlankOut.exe\n", false,
                 Join({kProduct, {"BlankOut.exe", "VeltranoInst.tools"}})},
        PlanCase{"with the settings", Record::Genuine, "Sentinel.exe\n", true,
                 Join({kProduct, kConfig, {"Sentinel.exe", "VeltranoInst.tools"}})},
        PlanCase{"a record changed after it was signed", Record::Tampered, "", false, {}},
        PlanCase{"a record signed by a key not trusted", Record::OtherKey, "", false, {}},
        PlanCase{"no record", Record::Missing, "", false, {}}));

// A file system whose moves can be made to fail, and whose files can be held by another program.
class BendingFileSystem : public ForwardingFileSystem {
 public:
  using ForwardingFileSystem::ForwardingFileSystem;
  Status Replace(const Path& from, const Path& to) override {
    if (++moves == failAtMove) return InstallerError(u"Zugriff verweigert.");
    return ForwardingFileSystem::Replace(from, to);
  }
  bool CanReplace(const Path& path) override {
    return !path.ends_with(held) && ForwardingFileSystem::CanReplace(path);
  }
  int moves = 0;
  int failAtMove = 0;  // 0 for none
  std::u16string held = u"\\none";
};

class RemovalRunTest : public testing::Test {
 protected:
  RemovalRunTest() {
    ReleaseFiles release;
    for (const std::string& name : kInstallNames) release[name] = "new " + name;
    const SignedList signedList = SignRelease(vendor, release);
    for (const auto& [name, bytes] : release) remote.files["/" + name] = bytes;
    remote.files["/SHA256SUMS"] = signedList.list;
    remote.files["/SHA256SUMS.sig"] = signedList.signature;
    settings.server = {"ftp.example.com", 21, "files", "not-the-real-one"};
    TrustVendor(settings, {&vendor});
  }

  Path Dir() const { return folder.path() + u"\\"; }

  // Installs as the installer does; `installer` is copied beside the product.
  void Install() {
    folder.Write("installer.exe", "the installer's bytes");
    RecordingRunView view(Dir());
    CancelToken cancel;
    InstallationRun run(view, *files, remote, settings, *crypto, cancel, Dir() + u"installer.exe");
    ASSERT_EQ(ValueOf(run.Execute()), RunOutcome::Launched);
    ASSERT_TRUE(view.Did("register"));
    fs::remove(folder.native("installer.exe"));
  }

  Result<RunOutcome> Remove() {
    view.desktopChecked = removeConfig;  // the box "also remove my settings"
    CancelToken cancel;
    return InstallationRun(view, bending, remote, settings, *crypto, cancel, {}, true).Execute();
  }

  VendorKey vendor;
  InstallerSettings settings;
  std::unique_ptr<Crypto> crypto = ValueOf(CreateSystemCrypto());
  std::unique_ptr<FileSystem> files = CreateLocalFileSystem();
  BendingFileSystem bending{*files};
  ScratchFolder folder;
  FakeRemoteFiles remote;
  RecordingRunView view{Dir()};
  bool removeConfig = false;
};

TEST_F(RemovalRunTest, RemovesTheProductAndKeepsTheSettingsAndTheUsersSideTool) {
  folder.Write("Sentinel.exe", "the user's own");
  Install();
  EXPECT_EQ(folder.Read("VeltranoInst.exe"), "the installer's bytes");
  folder.Write("notes.txt", "mine");
  remote.calls.clear();

  EXPECT_EQ(ValueOf(Remove()), RunOutcome::Removed);
  EXPECT_EQ(folder.Names(),
            (std::vector<std::string>{"Sentinel.exe", "VeltranoInst.exe", "dialBook.txt",
                                      "notes.txt", "paneSet.txt", "runArgs.txt"}));
  EXPECT_EQ(folder.Read("Sentinel.exe"), "the user's own");
  EXPECT_EQ(view.events,
            (std::vector<std::string>{"confirm " + Utf16ToUtf8(Dir()) + "VELul.txt", "disable",
                                      "busy", "still", "unregister", "close"}));
  EXPECT_TRUE(view.log.lines.empty());
  EXPECT_TRUE(remote.calls.empty()) << "nothing is fetched";
}

TEST_F(RemovalRunTest, TheSettingsGoWhenAskedWithTheirDatedCopies) {
  Install();
  folder.Write("paneSet 250101-000000.txt", "a dated copy");
  removeConfig = true;
  EXPECT_EQ(ValueOf(Remove()), RunOutcome::Removed);
  EXPECT_EQ(folder.Names(), std::vector<std::string>{"VeltranoInst.exe"});
}

TEST_F(RemovalRunTest, AnActiveInstanceOrAHeldFileRemovesNothing) {
  Install();
  const Contents installed = folder.Contents();
  view.productClosed = false;
  EXPECT_EQ(ValueOf(Remove()), RunOutcome::ProductInUse);
  EXPECT_EQ(folder.Contents(), installed);

  view = RecordingRunView(Dir());
  bending.held = u"\\libeay32.dll";
  EXPECT_EQ(ValueOf(Remove()), RunOutcome::ProductInUse);
  ASSERT_EQ(view.inUseQuestions.size(), 1u);
  EXPECT_EQ(view.inUseQuestions[0].name, u"libeay32.dll");
  EXPECT_EQ(folder.Contents(), installed);
  EXPECT_FALSE(view.Did("unregister"));
}

TEST_F(RemovalRunTest, AFileThatCannotBeMovedLeavesTheProductComplete) {
  Install();
  const Contents installed = folder.Contents();
  for (int fail = 1; fail <= 10; ++fail) {  // each of the ten files it moves
    view = RecordingRunView(Dir());
    bending.moves = 0;
    bending.failAtMove = fail;
    EXPECT_EQ(FailureOf(Remove()), u"Veltrano wurde nicht entfernt.") << fail;
    EXPECT_EQ(view.log.lines.at(1), u">   \"Zugriff verweigert.\"");
    EXPECT_EQ(folder.Contents(), installed) << "failed at move " << fail;
    EXPECT_FALSE(view.Did("unregister"));
  }
}

TEST_F(RemovalRunTest, ARemovalEndedHalfWayIsPutBackByTheNextStart) {
  Install();
  // The journal as a removal writes it, and its first file moved aside.
  const Path kept = Dir() + u"~vi0123456789abcdef.old";
  Journal journal;
  journal.entries.push_back({Dir() + u"Veltrano.exe", {}, kept});
  journal.entries.push_back(
      {Dir() + u"runArgs 261216-102030.txt", {}, Dir() + u"~vi0123456789abcde0.old"});
  journal.ready = true;
  folder.Write("VeltranoInst.journal", FormatJournal(journal, Dir()));
  ASSERT_TRUE(files->Replace(Dir() + u"Veltrano.exe", kept));

  // The uninstaller's next start puts it back, then removes.
  EXPECT_EQ(ValueOf(Remove()), RunOutcome::Removed);
  EXPECT_EQ(view.log.lines.at(0), u"> Eine unterbrochene Installation wurde zurückgenommen.");
  EXPECT_FALSE(folder.Has("Veltrano.exe"));
  EXPECT_TRUE(folder.Has("runArgs.txt"));
  EXPECT_TRUE(folder.Has("VeltranoInst.exe"));
  // Nothing of the interrupted removal is left: its journal, the file it had moved aside.
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"VeltranoInst.exe", "dialBook.txt",
                                                      "paneSet.txt", "runArgs.txt"}));
}

TEST_F(RemovalRunTest, ARecordThatDoesNotVerifyRemovesNothing) {
  Install();
  folder.Write("VeltranoInst.release", folder.Read("VeltranoInst.release") + "\n");
  const Contents installed = folder.Contents();
  EXPECT_EQ(FailureOf(Remove()), u"Die Signatur der Dateiliste stimmt nicht.");
  EXPECT_EQ(folder.Contents(), installed);
  EXPECT_FALSE(view.Did("unregister"));
}

}  // namespace
}  // namespace vi
