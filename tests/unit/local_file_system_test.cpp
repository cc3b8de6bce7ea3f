/*
 * Runs the real file system implementation against a scratch folder on disk. Tests prepare and
 * inspect files through the scratch folder and the standard library, so that a fault in the
 * implementation can't hide itself. They cover opening, reading, writing, replacing and removing
 * files, making folders, time stamps, and the sharing rules of files held open. Blocks close a
 * file before its content or stamp is looked at again. Some expectations depend on the platform
 * and are compiled for one side only.
 */
#include "platform/local_file_system.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>

#include "core/error.h"
#include "unit/support/results.h"
#include "unit/support/scratch_folder.h"

#ifdef _WIN32
#include "platform/win32/handles.h"
#endif

namespace vi {
namespace {

namespace fs = std::filesystem;

// GoogleTest builds the fixture anew for each test, so no test sees files left by another. The
// folder has two spellings: path() for the code under test and native() for the standard library.
class LocalFileSystemTest : public ::testing::Test {
 protected:
  std::unique_ptr<FileSystem> files = CreateLocalFileSystem();
  ScratchFolder folder;
};

// A null pointer is the whole answer here, whether the file is missing, lacks write permission or
// is a directory.
TEST_F(LocalFileSystemTest, OpenExistingRefusesWhatCannotBeWritten) {
  folder.Write("locked.txt", "x");
  fs::permissions(folder.native("locked.txt"), fs::perms::owner_write, fs::perm_options::remove);
  fs::create_directory(folder.native("sub"));
  EXPECT_EQ(files->OpenExisting(folder.path(u"missing.txt")), nullptr);
  EXPECT_EQ(files->OpenExisting(folder.path(u"locked.txt")), nullptr);
  EXPECT_EQ(files->OpenExisting(folder.path(u"sub")), nullptr);
}

TEST_F(LocalFileSystemTest, OpenedFileReadsWritesAndKnowsItsSize) {
  folder.Write("a.bin", "hello");
  {
    auto file = files->OpenExisting(folder.path(u"a.bin"));
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(ValueOf(file->Size()), 5);
    char buffer[16];
    EXPECT_EQ(ValueOf(file->Read(buffer, sizeof buffer)), 5u);
    EXPECT_EQ(std::string(buffer, 5), "hello");
    // A read at the end yields 0 bytes as a success and not as a failure. Reading and writing
    // share one position, so the "!!" that follows lands behind "hello".
    EXPECT_EQ(ValueOf(file->Read(buffer, sizeof buffer)), 0u);
    EXPECT_EQ(ValueOf(file->Write("!!", 2)), 2u);
  }
  EXPECT_EQ(folder.Read("a.bin"), "hello!!");
}

TEST_F(LocalFileSystemTest, CreateTruncatesAndFailsWithTheSystemsText) {
  folder.Write("a.bin", "old content");
  // The file object is a temporary and is destroyed at the end of this statement, which closes it
  // before the next line reads the content.
  EXPECT_EQ(ValueOf(ValueOf(files->Create(folder.path(u"a.bin")))->Write("new", 3)), 3u);
  EXPECT_EQ(folder.Read("a.bin"), "new");
  EXPECT_FALSE(FailureOf(files->Create(folder.path(u"no such folder\\a.bin"))).empty())
      << "created a file in a missing folder";
}

TEST_F(LocalFileSystemTest, ReadAllTellsMissingFromPresent) {
  // The length is given because a string built from the literal alone would stop at the zero unit;
  // ReadAll has to carry that byte through.
  folder.Write("a.txt", std::string("a\0b", 3));
  std::string content = "unchanged";
  EXPECT_EQ(files->ReadAll(folder.path(u"missing.txt"), content), ReadResult::Missing);
  // A missing file leaves the caller's string as it was, so the result code has to be checked
  // before the content is used.
  EXPECT_EQ(content, "unchanged");
  EXPECT_EQ(files->ReadAll(folder.path(u"a.txt"), content), ReadResult::Ok);
  EXPECT_EQ(content, std::string("a\0b", 3));
}

TEST_F(LocalFileSystemTest, ReadAtMostStopsAtTheLimit) {
  const std::string bytes = "0123456789" + std::string(40000, 'x');
  folder.Write("a.txt", bytes);
  // The file has 10 + 40000 = 40010 bytes. The last two limits are exactly that and one more;
  // substr stops at the end of the string, so both expect the whole content.
  for (const std::size_t limit :
       {std::size_t{0}, std::size_t{3}, std::size_t{16385}, bytes.size(), bytes.size() + 1}) {
    std::string content;
    EXPECT_EQ(files->ReadAtMost(folder.path(u"a.txt"), limit, content), ReadResult::Ok);
    EXPECT_EQ(content, bytes.substr(0, limit)) << limit;
  }
}

TEST_F(LocalFileSystemTest, ReplaceMovesOverAnExistingFile) {
  folder.Write("new.part", "new");
  folder.Write("target", "old");
  ExpectSuccess(files->Replace(folder.path(u"new.part"), folder.path(u"target")));
  EXPECT_EQ(folder.Read("target"), "new");
  EXPECT_FALSE(folder.Has("new.part"));
  // The source is gone after the first move. The second one has to fail with a text and must leave
  // the target as it is.
  EXPECT_FALSE(FailureOf(files->Replace(folder.path(u"new.part"), folder.path(u"target"))).empty());
  EXPECT_EQ(folder.Read("target"), "new");
}

TEST_F(LocalFileSystemTest, RemoveExistsAndIsDirectory) {
  folder.Write("a.txt", "");
  fs::create_directory(folder.native("sub"));
  EXPECT_TRUE(files->Exists(folder.path(u"a.txt")));
  EXPECT_TRUE(files->Exists(folder.path(u"sub")));
  EXPECT_TRUE(files->IsDirectory(folder.path(u"sub")));
  EXPECT_FALSE(files->IsDirectory(folder.path(u"a.txt")));
  EXPECT_FALSE(files->IsDirectory(folder.path(u"missing")));
  EXPECT_TRUE(files->Remove(folder.path(u"a.txt")));
  // The second call finds nothing to remove and says so with false.
  EXPECT_FALSE(files->Remove(folder.path(u"a.txt")));
  EXPECT_FALSE(files->Exists(folder.path(u"a.txt")));
}

#ifndef _WIN32
// IsDirectory follows a link: what counts is the target, so a link to a missing folder is no
// directory.
TEST_F(LocalFileSystemTest, LinkToADirectoryCountsOnlyWhenItLeadsSomewhere) {
  fs::create_directory(folder.native("real"));
  fs::create_directory_symlink(folder.native("real"), folder.native("link"));
  fs::create_directory_symlink(folder.native("gone"), folder.native("dangling"));
  EXPECT_TRUE(files->IsDirectory(folder.path(u"link")));
  EXPECT_FALSE(files->IsDirectory(folder.path(u"dangling")));
}
#endif

TEST_F(LocalFileSystemTest, MakeDirectoryOutcomesAndTheSystemsCode) {
  EXPECT_EQ(files->MakeDirectory(folder.path(u"new")).outcome, DirectoryOutcome::Created);
  EXPECT_TRUE(fs::is_directory(folder.native("new")));
  EXPECT_EQ(files->MakeDirectory(folder.path(u"new")).outcome, DirectoryOutcome::Exists);
  std::ofstream(folder.native("file")) << "x";
  // Exists says that the name is taken, not that it is a folder: a plain file gives the same
  // outcome. Callers who need a folder have to ask IsDirectory as well.
  EXPECT_EQ(files->MakeDirectory(folder.path(u"file")).outcome, DirectoryOutcome::Exists);
  // A missing parent is not made along the way. The call fails and hands on the system's own code,
  // which differs between the platforms.
  const DirectoryResult missingParent = files->MakeDirectory(folder.path(u"missing\\new"));
  EXPECT_EQ(missingParent.outcome, DirectoryOutcome::Failed);
#ifdef _WIN32
  EXPECT_EQ(missingParent.systemError, 3);  // the path was not found
#else
  EXPECT_EQ(missingParent.systemError, ENOENT);
#endif
}

// A time with a whole number of seconds, as the file system's clock.
fs::file_time_type FileTime(std::int64_t secondsSinceEpoch) {
  const auto system =
      std::chrono::system_clock::time_point(std::chrono::seconds(secondsSinceEpoch));
  // The file clock may count from another epoch than the system clock, so the time point has to be
  // converted and not just copied.
  return fs::file_time_type::clock::from_sys(system);
}

TEST_F(LocalFileSystemTest, ModificationTimeIsCopiedInTwoSecondSteps) {
  struct Case {
    std::int64_t source;
    std::int64_t expected;
  };
  // 2021-06-15 10:20:31 and :30 UTC; time zones differ from UTC by whole minutes.
  for (const Case& c : {Case{1623752431, 1623752430}, Case{1623752430, 1623752430}}) {
    // Both files are written again in each round, which gives "to" a fresh time. Otherwise the
    // second case, which expects the same value as the first, could pass on the time left by the
    // first.
    folder.Write("from", "a");
    folder.Write("to", "b");
    fs::last_write_time(folder.native("from"), FileTime(c.source));
    ASSERT_TRUE(files->CopyModificationTime(folder.path(u"from"), folder.path(u"to")));
    // An odd second is rounded down, ...431 to ...430, and an even one stays as it is.
    EXPECT_EQ(fs::last_write_time(folder.native("to")), FileTime(c.expected)) << c.source;
  }
  EXPECT_FALSE(files->CopyModificationTime(folder.path(u"missing"), folder.path(u"to")));
}

// The stamp taken of the written file before it closes is the one it keeps.
TEST_F(LocalFileSystemTest, AFixedStampOutlastsClosingTheWrittenFile) {
  const Path path = folder.path(u"new.bin");
  // Declared outside the block, so that the stamp outlives the file object it was taken from.
  std::optional<FileStamp> fixed;
  {
    std::unique_ptr<File> file = ValueOf(files->CreateNew(path));
    ASSERT_EQ(ValueOf(file->Write("abc", 3)), 3u);
    // The data is flushed before the stamp is taken, so the order here is write, flush, stamp,
    // close.
    ExpectSuccess(file->Flush());
    fixed = file->FixedStamp();
    ASSERT_TRUE(fixed);
    EXPECT_EQ(fixed->size, 3);
  }
  // The file is closed by now. Its stamp, asked for by path and then through a new handle, has to
  // equal the one taken while it was open for writing.
  EXPECT_EQ(files->StampOf(path), fixed);
  std::unique_ptr<File> unwritable = files->OpenUnwritable(path);
  ASSERT_NE(unwritable, nullptr);
  EXPECT_EQ(unwritable->FixedStamp(), fixed);
  EXPECT_EQ(files->OpenUnwritable(folder.path(u"missing.bin")), nullptr);
}

#ifdef _WIN32
// Nobody may write the file while it is open so, but it can be read and moved into place.
TEST_F(LocalFileSystemTest, AnUnwritableFileCanBeReadAndMovedButNotWritten) {
  folder.Write("program.exe", "genuine");
  std::unique_ptr<File> held = files->OpenUnwritable(folder.path(u"program.exe"));
  ASSERT_NE(held, nullptr);
  EXPECT_EQ(files->OpenExisting(folder.path(u"program.exe")), nullptr);
  EXPECT_FALSE(files->Create(folder.path(u"program.exe")));
  // This handle asks for write access and itself shares everything, so a refusal can come only
  // from the sharing mode of the held handle.
  const FileHandle writer(CreateFileW(folder.native("program.exe").wstring().c_str(), GENERIC_WRITE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, 0, nullptr));
  EXPECT_FALSE(writer);
  std::string content;
  EXPECT_EQ(files->ReadAll(folder.path(u"program.exe"), content), ReadResult::Ok);
  EXPECT_EQ(content, "genuine");
  // Windows lets an open file be renamed only if its handle shares delete access, so this move
  // also pins that part of how the file is held.
  ExpectSuccess(files->Replace(folder.path(u"program.exe"), folder.path(u"placed.exe")));
  held.reset();
  EXPECT_EQ(folder.Read("placed.exe"), "genuine");
}
#endif

TEST_F(LocalFileSystemTest, NowIsThePresentLocalDate) {
  const LocalTime now = files->Now();
  // Just a lower bound and the ranges are checked, as the exact time can't be known in advance.
  EXPECT_GE(now.year, 2024);
  EXPECT_TRUE(now.month >= 1 && now.month <= 12 && now.day >= 1 && now.day <= 31);
  EXPECT_TRUE(now.hour >= 0 && now.hour < 24 && now.minute >= 0 && now.minute < 60);
}

TEST_F(LocalFileSystemTest, FreeBytesOfTheSystemDrive) {
  // Not limited to Windows: the other platforms have to give a figure for this path as well.
  const std::optional<std::int64_t> free = files->FreeBytes(u"C:\\");
  ASSERT_TRUE(free.has_value());
  EXPECT_GT(*free, 0);
}

}  // namespace
}  // namespace vi
