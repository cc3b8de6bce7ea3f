/*
 * Checks how the interface language is picked and which texts it then yields. A system language
 * name leads to a Language by its first unit, a list position by its low byte, and TextOf looks up
 * a text for the result. A Language may hold a byte that stands for none of the three known ones;
 * the tests pin that such a value survives the round trip to a position and reads the English
 * texts.
 */
#include "core/language/language.h"

#include <gtest/gtest.h>

#include <string>

#include "core/language/catalogue.h"
#include "core/text/convert.h"

namespace vi {
namespace {

struct NameCase {
  std::u16string name;
  Language language;
};

// GoogleTest finds this overload through the parameter's namespace and uses it when it reports a
// case; the name goes out as UTF-8 because the stream takes narrow characters.
void PrintTo(const NameCase& c, std::ostream* out) { *out << '"' << Utf16ToUtf8(c.name) << '"'; }

class DetectUiLanguageTest : public testing::TestWithParam<NameCase> {};

TEST_P(DetectUiLanguageTest, OnlyTheFirstUnitOfTheNameCounts) {
  EXPECT_EQ(DetectUiLanguage(GetParam().name), GetParam().language);
}

constexpr Language kGerman = Language::German;
constexpr Language kFrench = Language::French;
constexpr Language kEnglish = Language::English;

// Upper-case "D" gives German, upper-case "F" French, and whatever else comes first gives English,
// be it a lower-case letter, a leading space or no unit at all.
INSTANTIATE_TEST_SUITE_P(
    Names, DetectUiLanguageTest,
    testing::Values(NameCase{u"Deutsch (Deutschland)", kGerman},
                    NameCase{u"Dansk", kGerman},  // not German, still "D"
                    NameCase{u"D", kGerman}, NameCase{u"Français (France)", kFrench},
                    NameCase{u"Finnish", kFrench}, NameCase{u"English (United States)", kEnglish},
                    NameCase{u"deutsch", kEnglish},  // lower case
                    NameCase{u"français", kEnglish}, NameCase{u"Nederlands", kEnglish},
                    NameCase{u"Breton (France)", kEnglish}, NameCase{u" Deutsch", kEnglish},
                    NameCase{u"", kEnglish}));

TEST(LanguageAt, ThePositionsLowByteIsTheLanguage) {
  EXPECT_EQ(LanguageAt(0), kGerman);
  EXPECT_EQ(LanguageAt(1), kFrench);
  EXPECT_EQ(LanguageAt(2), kEnglish);
  // -1 has the low byte 0xFF, so the position comes back as 255 and not as -1. In the same way
  // 0x101 keeps 0x01, which is French.
  EXPECT_EQ(PositionOf(LanguageAt(-1)), 255) << "a click while nothing is selected";
  EXPECT_EQ(LanguageAt(0x101), kFrench);
}

// The window's texts as the interface language gives them, with their lengths in characters.
struct RowCase {
  Language language;
  std::u16string whereTo;
  std::u16string desktopIcon;
  std::u16string stopMessage;
  std::size_t lengths[3];
};

void PrintTo(const RowCase& c, std::ostream* out) { *out << "language " << PositionOf(c.language); }

class WindowTextsTest : public testing::TestWithParam<RowCase> {};

TEST_P(WindowTextsTest, EachValueShowsItsRow) {
  const RowCase& row = GetParam();
  EXPECT_EQ(TextOf(row.language, Text::WhereTo), row.whereTo);
  EXPECT_EQ(TextOf(row.language, Text::DesktopIcon), row.desktopIcon);
  EXPECT_EQ(TextOf(row.language, Text::StopMessage), row.stopMessage);
  EXPECT_EQ(row.whereTo.size(), row.lengths[0]);
  EXPECT_EQ(row.desktopIcon.size(), row.lengths[1]);
  EXPECT_EQ(row.stopMessage.size(), row.lengths[2]);
}

const RowCase kGermanRow{
    kGerman, u"wohin", u"Desktop Link erstellen", u"Installation ABGEBROCHEN !", {5, 22, 26}};
const RowCase kFrenchRow{kFrench,
                         u"Installer o\u00F9",
                         u"Cr\u00E9er un raccourci sur le bureau",
                         u"Installation ARRET\u00C9E !",
                         {12, 32, 22}};
const RowCase kEnglishRow{
    kEnglish, u"where to", u"create Desktop Icon", u"Installation interrupted !", {8, 19, 26}};

// The English row under another language value, for bytes that have no row of their own.
RowCase English(std::uint8_t value) {
  RowCase row = kEnglishRow;
  row.language = Language{value};
  return row;
}

INSTANTIATE_TEST_SUITE_P(Rows, WindowTextsTest,
                         testing::Values(kGermanRow, kFrenchRow, kEnglishRow, English(3),
                                         English(255)));

TEST(Catalogue, EveryTextOfAnUnknownLanguageIsTheEnglishOne) {
  // The loop ends with RejectedSwitch, so a text placed after it in the enumeration would go
  // unchecked until this bound is moved.
  for (int id = 0; id <= static_cast<int>(Text::RejectedSwitch); ++id) {
    const Text text = static_cast<Text>(id);
    SCOPED_TRACE(id);
    EXPECT_EQ(TextOf(Language{255}, text), TextOf(kEnglish, text));
    EXPECT_EQ(TextOf(Language{3}, text), TextOf(kEnglish, text));
  }
}

}  // namespace
}  // namespace vi
