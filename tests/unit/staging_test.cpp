// The staging file: made under a fresh name, its bytes put on the medium as they come, removed
// unless it was put in place.

#include "core/install/staging.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/text/convert.h"
#include "platform/system_crypto.h"
#include "unit/support/fake_file_system.h"
#include "unit/support/results.h"

namespace vi {
namespace {

// The system's digest, said to run on a thread of its own or not.
class SaidSha256 : public Sha256Stream {
 public:
  SaidSha256(std::unique_ptr<Sha256Stream> stream, bool concurrent)
      : stream_(std::move(stream)), concurrent_(concurrent) {}
  void Add(const char* data, std::size_t size) override { stream_->Add(data, size); }
  Sha256Digest Finish() override { return stream_->Finish(); }
  bool Concurrent() const override { return concurrent_; }

 private:
  std::unique_ptr<Sha256Stream> stream_;
  bool concurrent_;
};

// The system's digest, but random bytes that are all zero: the staging name can be foreseen.
class ForeseeableCrypto : public Crypto {
 public:
  // Whether the digests it starts say they run beside the caller.
  bool concurrent = true;

  Result<std::unique_ptr<Sha256Stream>> StartSha256() override {
    return std::make_unique<SaidSha256>(ValueOf(system_->StartSha256()), concurrent);
  }
  Result<bool> VerifyP256(const P256PublicKey&, const P256Signature&, std::string_view) override {
    return false;
  }
  Status RandomBytes(std::uint8_t* buffer, std::size_t size) override {
    std::fill_n(buffer, size, 0);
    return {};
  }

 private:
  std::unique_ptr<Crypto> system_ = ValueOf(CreateSystemCrypto());
};

const Path kFolder = u"c:\\";
const Path kDestination = u"c:\\a.exe";
// The sixteen zeros are the hex digits of eight zero bytes, as ForeseeableCrypto supplies them.
const Path kStagingName = kFolder + u"~vi" + Path(16, u'0') + u".staged";

TEST(TemporaryName, IsShortAndTellsOursFromOthers) {
  // Real random bytes are used here, so just the length can be foreseen: the folder, 3 for "~vi",
  // 16 digits and 4 for the suffix.
  EXPECT_EQ(ValueOf(TemporaryName(*ValueOf(CreateSystemCrypto()), kFolder, kKeptSuffix)).size(),
            kFolder.size() + 3 + 16 + 4);
  // A name is ours with exactly 16 lower-case hex digits between "~vi" and one of the two
  // suffixes, and nothing after it. Near misses must be rejected, since they may belong to someone
  // else.
  const struct {
    std::u16string_view name;
    bool ours;
  } kCases[] = {
      {u"~vi0123456789abcdef.staged", true},
      {u"~vi0123456789abcdef.old", true},
      {u"~vi0123456789ABCDEF.old", false},
      {u"~vi0123456789abcde.old", false},
      {u"~vi0123456789abcdef0.old", false},
      {u"~vi0123456789abcdef.tmp", false},
      {u"~vi0123456789abcdef.old.txt", false},
      {u"vi0123456789abcdef.old", false},
      {u"Veltrano.exe", false},
      {u"", false},
  };
  for (const auto& [name, ours] : kCases) {
    EXPECT_EQ(IsTemporaryName(name), ours) << Utf16ToUtf8(name);
  }
}

TEST(StagingFile, ANameThatIsTakenFailsAndLeavesTheFileThatHasIt) {
  FakeFileSystem files;
  ForeseeableCrypto crypto;
  files.files[kStagingName] = "another program's";
  // The message is the one of FakeFileSystem::CreateNew, which shows that the file is made by a
  // call that refuses existing names and that its error is passed on.
  EXPECT_EQ(FailureOf(StagingFile::Create(files, crypto, kFolder)),
            u"exists already: " + kStagingName);
  EXPECT_EQ(files.files.at(kStagingName), "another program's");
}

TEST(StagingFile, IsRemovedUnlessItWasPutInPlace) {
  FakeFileSystem files;
  ForeseeableCrypto crypto;
  // The round without placing comes first, because the other one leaves kDestination behind and
  // the check for its absence would then fail.
  for (const bool placed : {false, true}) {
    files.removeCalls.clear();
    {
      // Lives in a block of its own so that its destructor has run before the checks below.
      const std::unique_ptr<StagingFile> staging =
          ValueOf(StagingFile::Create(files, crypto, kFolder));
      ExpectSuccess(staging->Write("abc", 3));
      EXPECT_EQ(HexOf(ValueOf(staging->Complete())),
                "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
      if (placed) {
        // Release comes after the move has succeeded; given up earlier, the staging file would be
        // left behind if the move failed.
        ExpectSuccess(files.Replace(staging->path(), kDestination));
        staging->Release();
      }
    }
    EXPECT_FALSE(files.files.contains(kStagingName)) << placed;
    EXPECT_EQ(files.files.contains(kDestination), placed);
    // A file put in place is not removed under its old name, which another may have taken since.
    EXPECT_EQ(files.removeCalls, placed ? std::vector<Path>{} : std::vector<Path>{kStagingName});
  }
}

TEST(StagingFile, StartsOverInPlaceUnderTheSameName) {
  FakeFileSystem files;
  ForeseeableCrypto crypto;
  const std::unique_ptr<StagingFile> staging = ValueOf(StagingFile::Create(files, crypto, kFolder));
  ExpectSuccess(staging->Write("half of something longer", 24));
  // Has to restart the digest as well as empty the file. Otherwise the digest would cover 27
  // bytes, and writing "abc" over the old text would leave "abcf of something longer".
  ExpectSuccess(staging->Rewind());
  ExpectSuccess(staging->Write("abc", 3));
  EXPECT_EQ(HexOf(ValueOf(staging->Complete())),
            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(files.files.at(kStagingName), "abc");
  EXPECT_TRUE(files.removeCalls.empty()) << "the name was given up and taken again";
}

TEST(StagingFile, FlushesEveryIntervalWhileTheDigestRunsBesideItAndAtTheEnd) {
  const std::string quarter(kFlushInterval / 4, 'q');
  const std::size_t size = 10 * quarter.size();
  const struct {
    bool concurrent;
    std::vector<std::size_t> flushedSizes;
  } kCases[] = {
      {true, {kFlushInterval, 2 * kFlushInterval, size}},
      {false, {size}},  // nothing would work while it waits
  };
  for (const auto& [concurrent, flushedSizes] : kCases) {
    FakeFileSystem files;
    ForeseeableCrypto crypto;
    crypto.concurrent = concurrent;
    const std::unique_ptr<StagingFile> staging =
        ValueOf(StagingFile::Create(files, crypto, kFolder));
    for (int i = 0; i < 10; ++i) ExpectSuccess(staging->Write(quarter.data(), quarter.size()));
    EXPECT_EQ(HexOf(ValueOf(staging->Complete())),
              "3f6e998cdd7acca58223adb5d66656375bfead78b186ea1d370400dc7f5929be")
        << concurrent;
    EXPECT_EQ(files.flushedSizes, flushedSizes) << concurrent;
  }
}

TEST(StagingFile, AFlushThatFailsFailsTheWriteThatCalledForIt) {
  FakeFileSystem files;
  ForeseeableCrypto crypto;
  const std::unique_ptr<StagingFile> staging = ValueOf(StagingFile::Create(files, crypto, kFolder));
  files.flushFails = true;
  const std::string half(kFlushInterval / 2, 'h');
  ExpectSuccess(staging->Write(half.data(), half.size()));
  EXPECT_EQ(FailureOf(staging->Write(half.data(), half.size())), u"cannot flush");
  EXPECT_EQ(files.flushedSizes, std::vector<std::size_t>{kFlushInterval});
}

}  // namespace
}  // namespace vi
