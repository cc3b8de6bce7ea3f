// Replacing a release's files all or nothing.

#include "core/install/release_replacement.h"

#include <gtest/gtest.h>

#include "core/error.h"
#include "platform/system_crypto.h"
#include "unit/support/fake_file_system.h"
#include "unit/support/results.h"

namespace vi {
namespace {

class ReleaseReplacement : public ::testing::Test {
 protected:
  ReleaseReplacement() {
    files.directories.insert(u"C:\\app");
    for (const char16_t* name : {u"a.exe", u"b.dll", u"c.txt"}) {
      const Path path = u"C:\\app\\" + std::u16string(name);
      files.files[path] = "old";
      files.files[path + u".new"] = "new";
      replacements.push_back({path + u".new", path});
    }
    files.files.erase(u"C:\\app\\c.txt");  // a file the folder does not hold yet
  }

  FakeFileSystem files;
  std::unique_ptr<Crypto> crypto = ValueOf(CreateSystemCrypto());
  std::vector<Replacement> replacements;
};

TEST_F(ReleaseReplacement, PutsEveryFileInPlaceAndRemovesTheOldOnes) {
  EXPECT_EQ(ReplaceAll(files, *crypto, replacements), std::nullopt);
  EXPECT_EQ(files.files, (std::map<Path, std::string>{{u"C:\\app\\a.exe", "new"},
                                                      {u"C:\\app\\b.dll", "new"},
                                                      {u"C:\\app\\c.txt", "new"}}));
}

TEST_F(ReleaseReplacement, AFailureAtAnyStepPutsTheFolderBackAsItWas) {
  const std::map<Path, std::string> before = files.files;
  for (const Replacement& failing : replacements) {
    files.files = before;
    files.locked = {failing.staged};  // its move into place fails
    const std::optional<ReplacementFailed> failure = ReplaceAll(files, *crypto, replacements);
    ASSERT_TRUE(failure) << "replaced";
    EXPECT_EQ(failure->destination, failing.destination);
    EXPECT_EQ(failure->reason, u"cannot replace " + failing.destination);
    EXPECT_EQ(files.files, before) << "failing at " << failing.destination.size();
  }
}

}  // namespace
}  // namespace vi
