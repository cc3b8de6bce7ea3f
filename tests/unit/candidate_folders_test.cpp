#include "core/window/candidate_folders.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace vi {
namespace {

// Knows a set of directories; the window's proposals need nothing else.
class DirectoriesOnly : public FileSystem {
 public:
  explicit DirectoriesOnly(std::set<Path> directories) : directories_(std::move(directories)) {}

  bool IsDirectory(const Path& path) override {
    asked.push_back(path);
    return directories_.contains(path);
  }

  std::unique_ptr<File> OpenExisting(const Path&) override { Unexpected(); }
  Result<std::unique_ptr<File>> Create(const Path&) override { Unexpected(); }
  Result<std::unique_ptr<File>> CreateNew(const Path&) override { Unexpected(); }
  std::unique_ptr<File> OpenUnwritable(const Path&) override { Unexpected(); }
  ReadResult ReadAtMost(const Path&, std::size_t, std::string&) override { Unexpected(); }
  bool Exists(const Path&) override { Unexpected(); }
  std::optional<FileStamp> StampOf(const Path&) override { Unexpected(); }
  bool Remove(const Path&) override { Unexpected(); }
  Status Replace(const Path&, const Path&) override { Unexpected(); }
  bool CanReplace(const Path&) override { Unexpected(); }
  std::vector<std::u16string> ProgramsUsing(const Path&) override { Unexpected(); }
  std::vector<std::u16string> FileNames(const Path&) override { Unexpected(); }
  DirectoryResult MakeDirectory(const Path&) override { Unexpected(); }
  std::string InAnsiCodePage(std::u16string_view) override { Unexpected(); }
  bool CopyModificationTime(const Path&, const Path&) override { Unexpected(); }
  LocalTime Now() override { Unexpected(); }
  LocalTime UtcNow() override { Unexpected(); }
  std::optional<std::int64_t> FreeBytes(const Path&) override { Unexpected(); }

  std::vector<Path> asked;

 private:
  [[noreturn]] static void Unexpected() { throw std::logic_error("not a question of the window"); }
  std::set<Path> directories_;
};

using Folders = std::vector<std::u16string>;

TEST(CandidateFolders, ListsTheExistingOnesInOrderAndTheCurrentDirectoryLast) {
  DirectoriesOnly files(
      {u"C:\\Users\\me\\Dropbox", u"C:\\Users\\me\\OneDrive", u"C:\\temp", u"C:\\Users\\me"});
  EXPECT_EQ(
      CandidateFolders(u"C:\\Users\\me", u"D:\\work", files),
      (Folders{u"C:\\Users\\me\\Dropbox", u"C:\\Users\\me\\OneDrive", u"C:\\temp", u"D:\\work"}));
}

TEST(CandidateFolders, LeavesOutWhatIsNoDirectory) {
  DirectoriesOnly files({u"C:\\Users\\me\\OneDrive"});
  EXPECT_EQ(CandidateFolders(u"C:\\Users\\me", u"C:\\", files),
            (Folders{u"C:\\Users\\me\\OneDrive", u"C:\\"}));
  EXPECT_EQ(files.asked,
            (Folders{u"C:\\Users\\me\\Dropbox", u"C:\\Users\\me\\OneDrive", u"C:\\temp"}));
}

TEST(CandidateFolders, ListsTheCurrentDirectoryAgainWhenItIsACandidate) {
  DirectoriesOnly files({u"C:\\temp"});
  EXPECT_EQ(CandidateFolders(u"C:\\Users\\me", u"C:\\temp", files),
            (Folders{u"C:\\temp", u"C:\\temp"}));
}

TEST(CandidateFolders, WithoutAProfileTestsTheSuffixesAsTheyStand) {
  DirectoriesOnly files({u"\\Dropbox"});
  EXPECT_EQ(CandidateFolders(u"", u"C:\\work", files), (Folders{u"\\Dropbox", u"C:\\work"}));
  EXPECT_EQ(files.asked, (Folders{u"\\Dropbox", u"\\OneDrive", u"C:\\temp"}));
}

}  // namespace
}  // namespace vi
