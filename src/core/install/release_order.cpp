#include "core/install/release_order.h"

#include "core/language/catalogue.h"
#include "core/text/convert.h"

namespace vi {
namespace {

// The text with each "%" replaced by the next of the values.
std::u16string Filled(std::u16string_view text, std::string_view first, std::string_view second) {
  std::u16string filled;
  const std::string_view* value = &first;
  for (char16_t c : text) {
    if (c == u'%') {
      filled += Utf8ToUtf16(*value);
      value = &second;
    } else {
      filled += c;
    }
  }
  return filled;
}

}  // namespace

std::optional<std::u16string> RefuseRelease(const ReleaseHeader& offered,
                                            const ReleaseHeader* installed,
                                            std::string_view product, const LocalTime& utcNow,
                                            Language language) {
  Text refusal = Text::ListForeign;
  std::string_view first = offered.product, second;
  if (offered.product == product) {
    refusal = Text::ListExpired;
    first = offered.expires;
    if (utcNow.year * 10000 + utcNow.month * 100 + utcNow.day <= offered.expiresDay) {
      if (!installed || offered.versionNumbers >= installed->versionNumbers) return std::nullopt;
      refusal = Text::ListOlder;
      first = offered.version;
      second = installed->version;
    }
  }
  return Filled(TextOf(language, refusal), first, second);
}

}  // namespace vi
