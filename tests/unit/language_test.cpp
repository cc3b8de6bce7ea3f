#include "core/window/language.h"

#include <gtest/gtest.h>

#include <string>

#include "core/text/convert.h"

namespace vi {
namespace {

struct NameCase {
  std::u16string name;
  std::uint8_t language;
};

void PrintTo(const NameCase& c, std::ostream* out) { *out << '"' << Utf16ToUtf8(c.name) << '"'; }

class DetectUiLanguageTest : public testing::TestWithParam<NameCase> {};

TEST_P(DetectUiLanguageTest, OnlyTheFirstUnitOfTheNameCounts) {
  EXPECT_EQ(DetectUiLanguage(GetParam().name), GetParam().language);
}

INSTANTIATE_TEST_SUITE_P(
    Names, DetectUiLanguageTest,
    testing::Values(NameCase{u"Deutsch (Deutschland)", 0},
                    NameCase{u"Dansk", 0},  // not German, still "D"
                    NameCase{u"D", 0}, NameCase{u"Français (France)", 1}, NameCase{u"Finnish", 1},
                    NameCase{u"English (United States)", 2}, NameCase{u"deutsch", 2},  // lower case
                    NameCase{u"français", 2}, NameCase{u"Nederlands", 2},
                    NameCase{u"Breton (France)", 2}, NameCase{u" Deutsch", 2}, NameCase{u"", 2}));

struct RowCase {
  std::uint8_t language;
  std::u16string whereTo;
  std::u16string desktopIcon;
  std::u16string stopMessage;
};

void PrintTo(const RowCase& c, std::ostream* out) { *out << "language " << int{c.language}; }

class ApplyLanguageTest : public testing::TestWithParam<RowCase> {
 protected:
  void TearDown() override { ApplyLanguage(0); }
};

TEST_P(ApplyLanguageTest, StoresTheValueAsGivenAndShowsItsRow) {
  const RowCase& row = GetParam();
  const LanguageTexts& texts = ApplyLanguage(row.language);
  EXPECT_EQ(UiLanguage, row.language);
  EXPECT_EQ(texts.whereTo, row.whereTo);
  EXPECT_EQ(texts.desktopIcon, row.desktopIcon);
  EXPECT_EQ(texts.stopMessage, row.stopMessage);
  EXPECT_EQ(StopMessage, row.stopMessage);
  EXPECT_EQ(&TextsFor(row.language), &texts);
}

const RowCase kGermanRow{0, u"wohin", u"Desktop Link erstellen", u"Installation ABGEBROCHEN !"};
const RowCase kFrenchRow{1, u"Installer o\u00F9", u"Cr\u00E9er un raccourci sur le bureau",
                         u"Installation ARRET\u00C9E !"};
const RowCase kEnglishRow{2, u"where to", u"create Desktop Icon", u"Installation interrupted !"};

RowCase English(std::uint8_t language) {
  RowCase row = kEnglishRow;
  row.language = language;
  return row;
}

INSTANTIATE_TEST_SUITE_P(Rows, ApplyLanguageTest,
                         testing::Values(kGermanRow, kFrenchRow, kEnglishRow, English(3),
                                         English(255)));

TEST(LanguageTexts, SwitchingBackRestoresTheEarlierRow) {
  ApplyLanguage(1);
  ApplyLanguage(0);
  EXPECT_EQ(UiLanguage, 0);
  EXPECT_EQ(StopMessage, u"Installation ABGEBROCHEN !");
}

}  // namespace
}  // namespace vi
