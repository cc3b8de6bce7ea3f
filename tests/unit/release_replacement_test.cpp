// Replacing a release's files all or nothing, with the journal that outlives the process.

#include "core/install/release_replacement.h"

#include <gtest/gtest.h>

#include <functional>

#include "core/error.h"
#include "core/install/journal.h"
#include "platform/system_crypto.h"
#include "unit/support/fake_file_system.h"
#include "unit/support/results.h"

namespace vi {
namespace {

using Contents = std::map<Path, std::string>;

const Path kFolder = u"C:\\app\\";
const Path kJournal = kFolder + std::u16string(kJournalFile);
const Path kCopy = kFolder + u"runArgs 240102-030406.txt";

// Refuses the moves that `refuses` names.
class RefusingFileSystem : public FakeFileSystem {
 public:
  Status Replace(const Path& from, const Path& to) override {
    if (refuses && refuses(from, to)) return InstallerError(u"refused " + to);
    if (onReplace) onReplace();
    return FakeFileSystem::Replace(from, to);
  }
  std::function<bool(const Path& from, const Path& to)> refuses;
  std::function<void()> onReplace;
};

class ReplacingARelease : public ::testing::Test {
 protected:
  ReplacingARelease() {
    files.directories.insert(u"C:\\app");
    for (const char16_t* name : {u"Veltrano.exe", u"libeay32.dll", u"runArgs.txt"}) {
      const Path path = kFolder + name;
      const Path staged =
          kFolder + u"~vi000000000000000" + Decimal(replacements.size()) + u".staged";
      files.files[path] = "old";
      files.files[staged] = "new";
      replacements.push_back({staged, path});
    }
    files.files.erase(kFolder + u"runArgs.txt");  // a file the folder does not hold yet
    before = files.files;
  }

  // Begins the replacement and makes the dated copy it names, as the run does.
  std::optional<ReplacementFailed> ReplaceWithACopy() {
    ReleaseReplacement replacement(files, *crypto, kFolder);
    if (Status begun = replacement.Begin(replacements, {kCopy}); !begun) {
      ADD_FAILURE() << Utf16ToUtf8(begun.error().message());
      return std::nullopt;
    }
    files.files[kCopy] = "old arguments";
    return replacement.Apply();
  }

  Contents Without(Contents contents, const Path& path) {
    contents.erase(path);
    return contents;
  }

  RefusingFileSystem files;
  std::unique_ptr<Crypto> crypto = ValueOf(CreateSystemCrypto());
  std::vector<Replacement> replacements;
  Contents before;
};

TEST_F(ReplacingARelease, PutsEveryFileInPlaceAndLeavesNothingOfItsOwn) {
  EXPECT_EQ(ReplaceWithACopy(), std::nullopt);
  EXPECT_EQ(files.files, (Contents{{kFolder + u"Veltrano.exe", "new"},
                                   {kFolder + u"libeay32.dll", "new"},
                                   {kFolder + u"runArgs.txt", "new"},
                                   {kCopy, "old arguments"}}));
}

TEST_F(ReplacingARelease, TheJournalIsOnTheMediumBeforeTheFirstMove) {
  std::optional<Journal> seen;
  files.onReplace = [&] {
    if (seen) return;
    seen = ValueOf(ParseJournal(files.files[kJournal], kFolder));
  };
  ASSERT_EQ(ReplaceWithACopy(), std::nullopt);
  ASSERT_TRUE(seen);
  EXPECT_TRUE(seen->ready);
  EXPECT_FALSE(seen->complete);
  ASSERT_EQ(seen->entries.size(), 3u);
  EXPECT_EQ(seen->entries[0].destination, kFolder + u"Veltrano.exe");
  EXPECT_EQ(seen->entries[0].staged, kFolder + u"~vi0000000000000000.staged");
  EXPECT_TRUE(seen->entries[0].kept.ends_with(u".old"));
  EXPECT_EQ(seen->entries[2].kept, u"") << "runArgs.txt was not there";
  EXPECT_EQ(seen->copies, std::vector<Path>{kCopy});
}

TEST_F(ReplacingARelease, AFailureAtAnyStepPutsTheFolderBackWithoutCopyOrJournal) {
  for (const Replacement& failing : replacements) {
    for (const bool movingTheOldFileAside : {true, false}) {
      if (movingTheOldFileAside && !before.contains(failing.destination)) continue;
      files.files = before;
      files.refuses = [&](const Path& from, const Path&) {
        return movingTheOldFileAside ? from == failing.destination : from == failing.staged;
      };
      const std::optional<ReplacementFailed> failure = ReplaceWithACopy();
      ASSERT_TRUE(failure) << "replaced";
      EXPECT_EQ(failure->destination, failing.destination);
      EXPECT_TRUE(failure->unrestored.empty());
      EXPECT_EQ(files.files, before) << Utf16ToUtf8(failing.destination) << movingTheOldFileAside;
    }
  }
}

TEST_F(ReplacingARelease, AnOldFileThatCannotGoBackIsNamedAndNothingIsLost) {
  // The last move fails, and the first file's old content cannot return to its name.
  files.refuses = [&](const Path& from, const Path& to) {
    return from == replacements[2].staged ||
           (from.ends_with(u".old") && to == replacements[0].destination);
  };
  const std::optional<ReplacementFailed> failure = ReplaceWithACopy();
  ASSERT_TRUE(failure);
  ASSERT_EQ(failure->unrestored.size(), 1u);
  const Unrestored& stuck = failure->unrestored[0];
  EXPECT_EQ(stuck.destination, replacements[0].destination);
  EXPECT_EQ(files.files[stuck.kept], "old") << "the old content is where the failure says";
  EXPECT_EQ(files.files[kCopy], "old arguments") << "the dated copy stays";
  EXPECT_FALSE(ValueOf(ParseJournal(files.files[kJournal], kFolder)).complete)
      << "the journal stays";
}

TEST_F(ReplacingARelease, AReplacementNeverAppliedTakesItsJournalAndCopiesAway) {
  {
    ReleaseReplacement replacement(files, *crypto, kFolder);
    ASSERT_TRUE(replacement.Begin(replacements, {kCopy}));
    files.files[kCopy] = "half a copy";
  }
  EXPECT_EQ(files.files, before);
}

TEST_F(ReplacingARelease, AJournalThatCannotBeWrittenMovesNothing) {
  files.spaceLeft = 10;
  ReleaseReplacement replacement(files, *crypto, kFolder);
  EXPECT_EQ(FailureOf(replacement.Begin(replacements, {})),
            u"Auf dem Datenträger ist nicht genügend Speicherplatz.");
  EXPECT_EQ(files.files, before);
}

}  // namespace
}  // namespace vi
