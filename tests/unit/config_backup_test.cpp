#include "core/install/config_backup.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "platform/local_file_system.h"
#include "unit/support/forwarding_file_system.h"
#include "unit/support/results.h"
#include "unit/support/scratch_folder.h"

namespace vi {
namespace {

namespace fs = std::filesystem;

class RecordingHost : public CopyHost {
 public:
  void ShowMessage(std::u16string text) override { messages.push_back(std::move(text)); }
  std::vector<std::u16string> messages;
};

// A clock stopped at one moment, and sources that claim a size they do not have.
class BentFileSystem : public ForwardingFileSystem {
 public:
  using ForwardingFileSystem::ForwardingFileSystem;
  LocalTime Now() override { return now; }
  std::unique_ptr<File> OpenExisting(const Path& path) override {
    auto file = ForwardingFileSystem::OpenExisting(path);
    if (!file || sizeSlip == 0) return file;
    return std::make_unique<SlippingFile>(std::move(file), sizeSlip);
  }

  LocalTime now{2025, 11, 25, 14, 30, 5};
  std::int64_t sizeSlip = 0;

 private:
  class SlippingFile : public File {
   public:
    SlippingFile(std::unique_ptr<File> inner, std::int64_t slip)
        : inner_(std::move(inner)), slip_(slip) {}
    Result<std::size_t> Read(char* buffer, std::size_t capacity) override {
      return inner_->Read(buffer, capacity);
    }
    Result<std::size_t> Write(const char* data, std::size_t size) override {
      return inner_->Write(data, size);
    }
    Result<std::int64_t> Size() override { return ValueOf(inner_->Size()) + slip_; }
    Status Flush() override { return inner_->Flush(); }
    Status Truncate() override { return inner_->Truncate(); }
    std::optional<FileStamp> FixedStamp() override { return inner_->FixedStamp(); }

   private:
    std::unique_ptr<File> inner_;
    std::int64_t slip_;
  };
};

fs::file_time_type FileTime(std::int64_t secondsSinceEpoch) {
  return fs::file_time_type::clock::from_sys(
      std::chrono::system_clock::time_point(std::chrono::seconds(secondsSinceEpoch)));
}

class CopyFileVerifiedTest : public ::testing::Test {
 protected:
  bool Copy(const std::string& from, const std::string& to, std::uint8_t keepDate = 1,
            bool silent = false) {
    return ValueOf(CopyFileVerified(files, host, folder.path(Utf8ToUtf16(from)),
                                    folder.path(Utf8ToUtf16(to)), keepDate, silent));
  }

  std::unique_ptr<FileSystem> local = CreateLocalFileSystem();
  BentFileSystem files{*local};
  RecordingHost host;
  ScratchFolder folder;
};

TEST_F(CopyFileVerifiedTest, CopiesEveryByte) {
  for (const std::size_t size : {0, 1, 16384, 16385, 1500001}) {
    std::string content(size, '\0');
    for (std::size_t i = 0; i < content.size(); ++i)
      content[i] = static_cast<char>(i * 7 + i / 997);
    folder.Write("source", content);
    EXPECT_TRUE(Copy("source", "copy"));
    EXPECT_EQ(folder.Read("copy"), content) << size;
  }
  EXPECT_TRUE(host.messages.empty());
}

TEST_F(CopyFileVerifiedTest, KeepDateOneCarriesTheTimeInTwoSecondSteps) {
  folder.Write("source", "");
  fs::last_write_time(folder.native("source"), FileTime(1623752431));
  ASSERT_TRUE(Copy("source", "copy", 1));
  EXPECT_EQ(fs::last_write_time(folder.native("copy")), FileTime(1623752430));
}

TEST_F(CopyFileVerifiedTest, OtherKeepDateValuesLeaveTheCopyItsOwnTime) {
  folder.Write("source", "abc");
  fs::last_write_time(folder.native("source"), FileTime(1000000000));
  for (std::uint8_t keepDate : {0, 2, 255}) {
    ASSERT_TRUE(Copy("source", "copy", keepDate));
    EXPECT_GT(fs::last_write_time(folder.native("copy")), FileTime(1600000000)) << +keepDate;
  }
}

TEST_F(CopyFileVerifiedTest, ASourceThatCannotBeOpenedTouchesNothing) {
  folder.Write("readonly", "abc");
  fs::permissions(folder.native("readonly"), fs::perms::owner_write, fs::perm_options::remove);
  EXPECT_FALSE(Copy("readonly", "copy", 1, true));
  EXPECT_TRUE(host.messages.empty());
  EXPECT_FALSE(Copy("missing", "copy", 1, true));
  EXPECT_TRUE(host.messages.empty());
  EXPECT_FALSE(Copy("missing", "copy", 1, false));
  EXPECT_EQ(host.messages,
            std::vector<std::u16string>{u"fileCopy NO [" + folder.path(u"missing") + u"]"});
  EXPECT_FALSE(folder.Has("copy"));
}

TEST_F(CopyFileVerifiedTest, ASizeThatChangedIsReportedEvenWhenSilent) {
  folder.Write("source", std::string(20000, 'x'));
  files.sizeSlip = 5;
  EXPECT_FALSE(Copy("source", "copy", 1, true));
  EXPECT_EQ(host.messages, std::vector<std::u16string>{u"copied 20000 <> fsize 20005"});
  EXPECT_EQ(folder.Read("copy"), std::string(20000, 'x'));
}

TEST_F(CopyFileVerifiedTest, PathsLongerThan259UnitsAreInvalidFileNames) {
  const Path base = folder.path(u"");
  const auto named = [&](std::size_t length) { return base + Path(length - base.size(), u'n'); };
  folder.Write("source", "abc");
  const Path source = folder.path(u"source");

  // 259 units are fine: the missing source is reported, a destination is written.
  EXPECT_FALSE(ValueOf(CopyFileVerified(files, host, named(259), named(259), 1, false)));
  // A long destination counts only once the source is open.
  EXPECT_FALSE(ValueOf(CopyFileVerified(files, host, named(259), named(260), 1, false)));
  EXPECT_EQ(host.messages.size(), 2u);
  EXPECT_TRUE(ValueOf(CopyFileVerified(files, host, source, named(259), 1, false)));

  // 260 units: refused before anything is opened or shown.
  for (const auto& [from, to] : {std::pair{named(260), source}, std::pair{source, named(260)}}) {
    EXPECT_EQ(FailureOf(CopyFileVerified(files, host, from, to, 1, false)),
              InvalidFileNameError().message());
  }
  EXPECT_EQ(host.messages.size(), 2u);
  EXPECT_EQ(folder.Read("source"), "abc");
}

// A source of more than 2 GiB that exists only in memory, copied to a counting sink.
class HugeFileSystem : public ForwardingFileSystem {
 public:
  using ForwardingFileSystem::ForwardingFileSystem;
  static constexpr std::int64_t kSize = (std::int64_t{1} << 31) + 3;
  std::unique_ptr<File> OpenExisting(const Path&) override { return std::make_unique<Huge>(); }
  Result<std::unique_ptr<File>> Create(const Path&) override { return std::make_unique<Huge>(); }

 private:
  class Huge : public File {
   public:
    Result<std::size_t> Read(char*, std::size_t capacity) override {
      const auto got = static_cast<std::size_t>(std::min<std::int64_t>(capacity, kSize - at_));
      at_ += static_cast<std::int64_t>(got);
      return got;
    }
    Result<std::size_t> Write(const char*, std::size_t size) override { return size; }
    Result<std::int64_t> Size() override { return kSize; }
    Status Flush() override { return {}; }
    Status Truncate() override { return {}; }
    std::optional<FileStamp> FixedStamp() override { return std::nullopt; }

   private:
    std::int64_t at_ = 0;
  };
};

TEST_F(CopyFileVerifiedTest, SourcesOfMoreThan2GiBAreCountedInFull) {
  HugeFileSystem huge{*local};
  EXPECT_TRUE(ValueOf(CopyFileVerified(huge, host, u"C:\\big.bin", u"C:\\copy.bin", 0, false)));
  EXPECT_TRUE(host.messages.empty());
}

TEST(BackupTimeStamp, IsTwoDigitsEachWithABlankInFront) {
  EXPECT_EQ(BackupTimeStamp({2025, 11, 25, 14, 30, 5}), u" 251125-143005");
  EXPECT_EQ(BackupTimeStamp({2009, 1, 2, 3, 4, 0}), u" 090102-030400");
  EXPECT_EQ(BackupTimeStamp({2100, 12, 31, 23, 59, 59}), u" 001231-235959");
}

TEST_F(CopyFileVerifiedTest, BackupMakesADatedCopyWithTheOldTime) {
  folder.Write("runArgs.txt", "old arguments");
  fs::last_write_time(folder.native("runArgs.txt"), FileTime(1623752431));
  const std::optional<DatedCopy> copy = PlanDatedCopy(files, folder.path() + u"\\", u"runArgs");
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->copy, folder.path(u"runArgs 251125-143005.txt"));
  EXPECT_EQ(folder.Names().size(), 1u) << "planning wrote a file";
  EXPECT_TRUE(ValueOf(MakeDatedCopy(files, host, *copy)));
  EXPECT_EQ(folder.Read("runArgs 251125-143005.txt"), "old arguments");
  EXPECT_EQ(fs::last_write_time(folder.native("runArgs 251125-143005.txt")), FileTime(1623752430));
  EXPECT_EQ(folder.Read("runArgs.txt"), "old arguments");
  EXPECT_TRUE(host.messages.empty());
}

TEST_F(CopyFileVerifiedTest, BackupOfAMissingFileDoesNothing) {
  EXPECT_EQ(PlanDatedCopy(files, folder.path() + u"\\", u"paneSet"), std::nullopt);
  EXPECT_TRUE(folder.Names().empty());
}

TEST_F(CopyFileVerifiedTest, BackupCutsTheNameTo50Characters) {
  const std::string name50(50, 'c');
  folder.Write(name50 + ".txt", "fifty");
  const std::optional<DatedCopy> copy =
      PlanDatedCopy(files, folder.path() + u"\\", Utf8ToUtf16(name50 + "0123456789"));
  ASSERT_TRUE(copy);
  EXPECT_TRUE(ValueOf(MakeDatedCopy(files, host, *copy)));
  EXPECT_EQ(folder.Read(name50 + " 251125-143005.txt"), "fifty");
  EXPECT_EQ(folder.Names().size(), 2u);
}

}  // namespace
}  // namespace vi
