#include "core/text/convert.h"

#include <gtest/gtest.h>

namespace vi {
namespace {

TEST(Convert, Utf8RoundTripsThroughUtf16) {
  const std::string text = "Installation ARRET\xC3\x89 ! \xF0\x9F\x98\x80";
  const std::u16string wide = Utf8ToUtf16(text);
  EXPECT_EQ(wide, u"Installation ARRETÉ ! \U0001F600");
  EXPECT_EQ(Utf16ToUtf8(wide), text);
}

TEST(Convert, InvalidUtf8BecomesReplacementCharacters) {
  EXPECT_EQ(Utf8ToUtf16("a\xC3"), u"a\uFFFD");                    // cut-off sequence
  EXPECT_EQ(Utf8ToUtf16("\xC0\xAF"), u"\uFFFD\uFFFD");            // overlong form
  EXPECT_EQ(Utf8ToUtf16("\xED\xA0\x80"), u"\uFFFD\uFFFD\uFFFD");  // encoded surrogate
}

TEST(Convert, DecimalWritesSignedNumbers) {
  EXPECT_EQ(Decimal(0), u"0");
  EXPECT_EQ(Decimal(-1), u"-1");
  EXPECT_EQ(Decimal(9223372036854775807LL), u"9223372036854775807");
  EXPECT_EQ(Decimal(-9223372036854775807LL - 1), u"-9223372036854775808");
}

}  // namespace
}  // namespace vi
