#include "core/folder/free_space.h"

#include <gtest/gtest.h>

#include "core/text/convert.h"
#include "support/fake_file_system.h"

namespace vi {
namespace {

constexpr std::int64_t kMb = 1 << 20;
constexpr std::int64_t kGb = 1 << 30;

struct SpaceCase {
  const char* name;
  std::u16string path;
  std::int64_t freeBytes;  // on C:\ and c:\; -1: no drive
  std::int32_t requiredMb;
  std::int32_t oldMb;
  std::optional<std::u16string> label;
  bool enough;
  bool showNotEnough;
};

const SpaceCase kCases[] = {
    {"ExactlyRequiredIsNotEnough", u"C:\\x", 10 * kMb, 10, 0,
     u"C: 0.10 GB free space  -10 MB required", false, true},
    {"OneByteMoreIsEnough", u"C:\\x", 10 * kMb + 1, 10, 0,
     u"C: 0.10 GB free space  -10 MB required", true, false},
    {"MbAfterThePoint", u"C:\\x", 5 * kGb + 512 * kMb, 10, 0,
     u"C: 5.512 GB free space  -10 MB required", true, false},
    {"MbWithoutLeadingZeros", u"C:", 5 * kGb + 5 * kMb + kMb - 1, 10, 0,
     u"C: 5.5 GB free space  -10 MB required", true, false},
    {"NothingFree", u"C:\\x", 0, 10, 0, u"C: 0.0 GB free space  -10 MB required", false, true},
    {"LowerCaseDriveKept", u"c:\\x", 5 * kGb + 512 * kMb, 10, 0,
     u"c: 5.512 GB free space  -10 MB required", true, false},
    {"OldSpaceCountsAsFree", u"C:\\x", 15 * kMb, 30, 20,
     u"C: 0.15 GB free space  -30 MB required  +20 MB old", true, false},
    {"OldSpaceStillShort", u"C:\\x", 10 * kMb, 30, 20,
     u"C: 0.10 GB free space  -30 MB required  +20 MB old", false, true},
    {"LargeVolume", u"C:\\x", 3000 * kGb, 2047, 0, u"C: 3000.0 GB free space  -2047 MB required",
     true, false},
    {"DriveNotAvailable", u"Q:\\x", 0, 10, 20, u"drive not avail.", false, false},
    {"EmptyPath", u"", 0, 10, 0, std::nullopt, false, false},
    {"NetworkPath", u"\\\\server\\share", 0, 10, 0, std::nullopt, false, false},
    {"Digit", u"1:\\x", 0, 10, 0, std::nullopt, false, false},
    {"AccentedLetter", u"é:\\x", 0, 10, 0, std::nullopt, false, false},
};

void PrintTo(const SpaceCase& c, std::ostream* out) { *out << c.name; }

class CheckFreeSpaceTest : public testing::TestWithParam<SpaceCase> {};

TEST_P(CheckFreeSpaceTest, LabelsAndDecides) {
  const SpaceCase& c = GetParam();
  FakeFileSystem files;
  files.freeBytes = {{u"C:\\", c.freeBytes}, {u"c:\\", c.freeBytes}};
  const FreeSpaceCheck check = CheckFreeSpace(c.path, c.requiredMb, c.oldMb, files);
  EXPECT_EQ(check.label, c.label);
  EXPECT_EQ(check.enough, c.enough);
  EXPECT_EQ(check.showNotEnough, c.showNotEnough);
}

INSTANTIATE_TEST_SUITE_P(Cases, CheckFreeSpaceTest, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CheckFreeSpace, QueriesTheRootOfTheFirstCharacterAsTyped) {
  FakeFileSystem files;
  CheckFreeSpace(u"d?rest", 10, 0, files);
  CheckFreeSpace(u"\\\\server", 10, 0, files);
  EXPECT_EQ(files.freeBytesQueries, std::vector<Path>{u"d:\\"});
}

// The rule, written out independently of the implementation.
char16_t ExpectedUpCase(char16_t unit) {
  if (unit >= u'a' && unit <= u'z') return static_cast<char16_t>(unit - 32);
  static const std::u16string kWithCapital = u"àâäçèéêëìíîïôöùúûü";
  if (kWithCapital.find(unit) != std::u16string::npos) return static_cast<char16_t>(unit - 32);
  return unit;
}

TEST(UpCaseLatin1, FollowsTheRuleForEveryUnit) {
  int mismatches = 0;
  for (int unit = 0; unit <= 0xFFFF; ++unit) {
    const auto c = static_cast<char16_t>(unit);
    if (UpCaseLatin1(c) != ExpectedUpCase(c)) {
      ADD_FAILURE() << "unit " << unit;
      if (++mismatches == 5) break;
    }
  }
  EXPECT_EQ(UpCaseLatin1(u'ü'), u'Ü');
  EXPECT_EQ(UpCaseLatin1(u'ÿ'), u'ÿ');
  EXPECT_EQ(UpCaseLatin1(u'á'), u'á');
}

TEST(WidestFreeSpaceLabelTest, IsAsLongAsTheLongestLabelOfAnyDriveUpTo99999GB) {
  EXPECT_EQ(WidestFreeSpaceLabel(10), u"W: 99999.1023 GB free space  -10 MB required");
  FakeFileSystem files;
  for (const std::int64_t freeBytes :
       {std::int64_t{0}, 1023 * kMb, 99999 * kGb + 1023 * kMb, 12345 * kGb + 999 * kMb}) {
    files.freeBytes = {{u"Z:\\", freeBytes}};
    const FreeSpaceCheck check = CheckFreeSpace(u"Z:\\x", 10, 0, files);
    ASSERT_TRUE(check.label);
    EXPECT_LE(check.label->size(), WidestFreeSpaceLabel(10).size()) << Utf16ToUtf8(*check.label);
  }
  EXPECT_LE(kDriveNotAvailable.size(), WidestFreeSpaceLabel(10).size());
}

}  // namespace
}  // namespace vi
