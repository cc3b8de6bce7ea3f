// The header of the vendor's list, and which release may follow which: outside input, taken or
// refused whole.

#include "core/trust/release_header.h"

#include <gtest/gtest.h>

#include "core/install/release_order.h"
#include "core/text/convert.h"

namespace vi {
namespace {

TEST(ReleaseVersion, TakesOneToFourDecimalNumbers) {
  struct Case {
    std::string_view text;
    std::optional<ReleaseVersion> version;
  };
  const Case cases[] = {
      {"1", ReleaseVersion{1, 0, 0, 0}},
      {"0", ReleaseVersion{0, 0, 0, 0}},
      {"4.2.0", ReleaseVersion{4, 2, 0, 0}},
      {"1.2.3.4", ReleaseVersion{1, 2, 3, 4}},
      {"4294967295.0", ReleaseVersion{4294967295u, 0, 0, 0}},
      {"1.2.3.4.5", std::nullopt},
      {"01.2", std::nullopt},
      {"1.02", std::nullopt},
      {"1..2", std::nullopt},
      {"1.", std::nullopt},
      {".1", std::nullopt},
      {"", std::nullopt},
      {"4294967296", std::nullopt},
      {"99999999999", std::nullopt},
      {"1.2a", std::nullopt},
      {"+1", std::nullopt},
      {" 1", std::nullopt},
      {"1 ", std::nullopt},
      {"-1", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseReleaseVersion(c.text), c.version) << c.text;
}

TEST(ReleaseVersion, ComparesNumberByNumberAMissingOneCountingAsZero) {
  const auto v = [](std::string_view text) { return *ParseReleaseVersion(text); };
  EXPECT_GT(v("2.10"), v("2.4"));
  EXPECT_GT(v("10"), v("9.9.9.9"));
  EXPECT_EQ(v("1"), v("1.0.0.0"));
  EXPECT_LT(v("1.2"), v("1.2.0.1"));
  EXPECT_LT(v("4294967294"), v("4294967295"));
}

TEST(ReleaseDate, TakesDatesThatExist) {
  struct Case {
    std::string_view text;
    std::optional<int> date;
  };
  const Case cases[] = {
      {"2027-06-30", 20270630},      {"2027-12-31", 20271231},
      {"2028-02-29", 20280229},      {"2000-02-29", 20000229},
      {"2027-01-31", 20270131},      {"2027-08-31", 20270831},
      {"2027-02-29", std::nullopt},  {"1900-02-29", std::nullopt},
      {"2027-04-31", std::nullopt},  {"2027-09-31", std::nullopt},
      {"2027-11-31", std::nullopt},  {"2027-13-01", std::nullopt},
      {"2027-00-10", std::nullopt},  {"2027-01-00", std::nullopt},
      {"2027-01-32", std::nullopt},  {"2027-1-01", std::nullopt},
      {"27-06-30", std::nullopt},    {"2027/06/30", std::nullopt},
      {"2027-06-30 ", std::nullopt}, {"2027-06-3", std::nullopt},
      {"2027-06-3x", std::nullopt},  {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseReleaseDate(c.text), c.date) << c.text;
}

TEST(ReleaseHeader, TakesTheThreeKeysInAnyOrderBeforeTheFirstEntry) {
  const std::string entry = std::string(64, 'a') + "  Veltrano.exe\n";
  struct Case {
    const char* what;
    std::string text;
  };
  const Case cases[] = {
      {"as written", "# product: Veltrano\n# version: 4.2.0\n# expires: 2027-06-30\n" + entry},
      {"out of order", "# expires: 2027-06-30\n# version: 4.2.0\n# product: Veltrano\n" + entry},
      {"CRLF", "# product: Veltrano\r\n# version: 4.2.0\r\n# expires: 2027-06-30\r\n" + entry},
      {"unknown keys and comments",
       "# signed-by: release team\n# product: Veltrano\n#\n# a comment\n\n# version: 4.2.0\n"
       "# expires: 2027-06-30\n" +
           entry},
      {"no entry yet", "# product: Veltrano\n# version: 4.2.0\n# expires: 2027-06-30"},
  };
  for (const Case& c : cases) {
    const std::optional<ReleaseHeader> header = ParseReleaseHeader(c.text);
    ASSERT_TRUE(header) << c.what;
    EXPECT_EQ(header->product, "Veltrano") << c.what;
    EXPECT_EQ(header->version, "4.2.0") << c.what;
    EXPECT_EQ(header->versionNumbers, (ReleaseVersion{4, 2, 0, 0})) << c.what;
    EXPECT_EQ(header->expires, "2027-06-30") << c.what;
    EXPECT_EQ(header->expiresDay, 20270630) << c.what;
  }
}

TEST(ReleaseHeader, RefusesAHeaderWithAKeyMissingRepeatedOrMalformed) {
  const std::string product = "# product: Veltrano\n", version = "# version: 4.2.0\n",
                    expires = "# expires: 2027-06-30\n";
  const std::string entry = std::string(64, 'a') + "  Veltrano.exe\n";
  struct Case {
    const char* what;
    std::string text;
  };
  const Case cases[] = {
      {"no header", entry},
      {"empty", ""},
      {"product missing", version + expires + entry},
      {"version missing", product + expires + entry},
      {"expires missing", product + version + entry},
      {"product repeated", product + version + expires + product + entry},
      {"version repeated with another value",
       product + version + "# version: 4.3.0\n" + expires + entry},
      {"a key after the first entry", product + version + entry + expires},
      {"empty product", "# product: \n" + version + expires + entry},
      {"malformed version", product + "# version: 4.2.x\n" + expires + entry},
      {"five numbers", product + "# version: 1.2.3.4.5\n" + expires + entry},
      {"a date that does not exist", product + version + "# expires: 2027-02-29\n" + entry},
      {"no blank after the colon", product + version + "# expires:2027-06-30\n" + entry},
      {"no blank after the mark", product + version + "#expires: 2027-06-30\n" + entry},
      {"a key in capitals", product + version + "# Expires: 2027-06-30\n" + entry},
  };
  for (const Case& c : cases) EXPECT_FALSE(ParseReleaseHeader(c.text)) << c.what;
}

ReleaseHeader Header(std::string_view product, std::string_view version,
                     std::string_view expires = "2027-06-30") {
  return {std::string(product), std::string(version), *ParseReleaseVersion(version),
          std::string(expires), *ParseReleaseDate(expires)};
}

std::string RefusalOf(const ReleaseHeader& offered, const std::optional<ReleaseHeader>& installed,
                      const LocalTime& now = {2027, 6, 30, 23, 59, 59},
                      Language language = Language::English) {
  const std::optional<std::u16string> refusal =
      RefuseRelease(offered, installed ? &*installed : nullptr, "Veltrano", now, language);
  return refusal ? Utf16ToUtf8(*refusal) : "";
}

TEST(ReleaseOrder, OnlyTheProductsReleasesNotExpiredAndNotOlderThanTheInstalledOne) {
  struct Case {
    const char* what;
    ReleaseHeader offered;
    std::optional<ReleaseHeader> installed;
    std::string refusal;
  };
  const Case cases[] = {
      {"first installation", Header("Veltrano", "1.0"), std::nullopt, ""},
      {"the same version again", Header("Veltrano", "4.2.0"), Header("Veltrano", "4.2"), ""},
      {"newer", Header("Veltrano", "2.10"), Header("Veltrano", "2.4"), ""},
      {"older", Header("Veltrano", "2.4"), Header("Veltrano", "2.10"),
       "Version 2.4 is older than the installed 2.10."},
      {"older in its fourth number", Header("Veltrano", "1.2.3.4"), Header("Veltrano", "1.2.3.5"),
       "Version 1.2.3.4 is older than the installed 1.2.3.5."},
      {"another product", Header("Veltranox", "9"), Header("Veltrano", "1"),
       "File list for Veltranox."},
      {"expired a day ago", Header("Veltrano", "9", "2027-06-29"), std::nullopt,
       "File list valid until 2027-06-29."},
      {"expired last year", Header("Veltrano", "9", "2026-12-31"), Header("Veltrano", "1"),
       "File list valid until 2026-12-31."},
  };
  for (const Case& c : cases) EXPECT_EQ(RefusalOf(c.offered, c.installed), c.refusal) << c.what;
  EXPECT_EQ(RefusalOf(Header("Veltrano", "1"), std::nullopt, {2027, 7, 1, 0, 0, 0}),
            "File list valid until 2027-06-30.")
      << "valid through the end of its day, no longer";
  EXPECT_EQ(RefusalOf(Header("Veltrano", "1"), std::nullopt, {2028, 1, 1, 0, 0, 0}),
            "File list valid until 2027-06-30.");
}

TEST(ReleaseOrder, SaysWhyInTheInterfaceLanguage) {
  const ReleaseHeader installed = Header("Veltrano", "4.2.0");
  const LocalTime now{2027, 6, 1, 12, 0, 0};
  EXPECT_EQ(RefusalOf(Header("Veltrano", "4.1"), installed, now, Language::German),
            "Version 4.1 ist älter als die installierte 4.2.0.");
  EXPECT_EQ(RefusalOf(Header("Veltrano", "4.1"), installed, now, Language::French),
            "Version 4.1 antérieure à la version installée 4.2.0.");
  EXPECT_EQ(RefusalOf(Header("Andere", "5"), installed, now, Language::German),
            "Dateiliste für Andere.");
  EXPECT_EQ(RefusalOf(Header("Veltrano", "5", "2027-05-31"), installed, now, Language::French),
            "Liste valable jusqu'au 2027-05-31.");
}

}  // namespace
}  // namespace vi
