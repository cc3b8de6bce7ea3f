// UTF-8 and UTF-16 conversion over any bytes and code units: decoding yields well-formed UTF-16,
// valid UTF-8 comes back byte for byte, encoding yields valid UTF-8 that decodes to the same
// units with lone surrogates replaced; decimal numbers read as the standard library writes them.

#include <string>

#include "core/text/convert.h"
#include "fuzz/fuzz_support.h"

namespace vi {
namespace {

constexpr char16_t kReplacement = 0xFFFD;

bool IsHigh(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLow(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

bool WellFormed(std::u16string_view units) {
  for (std::size_t i = 0; i < units.size(); ++i) {
    if (IsHigh(units[i]) && i + 1 < units.size() && IsLow(units[i + 1])) {
      ++i;
    } else if (IsHigh(units[i]) || IsLow(units[i])) {
      return false;
    }
  }
  return true;
}

std::u16string LoneSurrogatesReplaced(std::u16string units) {
  for (std::size_t i = 0; i < units.size(); ++i) {
    if (IsHigh(units[i]) && i + 1 < units.size() && IsLow(units[i + 1])) {
      ++i;
    } else if (IsHigh(units[i]) || IsLow(units[i])) {
      units[i] = kReplacement;
    }
  }
  return units;
}

}  // namespace
}  // namespace vi

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vi;
  FuzzedDataProvider input(data, size);
  const auto number = input.ConsumeIntegral<std::int64_t>();
  Require(Utf16ToUtf8(Decimal(number)) == std::to_string(number), "decimals as written");

  const std::string bytes = input.ConsumeRandomLengthString();
  const std::u16string decoded = Utf8ToUtf16(bytes);
  Require(WellFormed(decoded), "decoding yields well-formed UTF-16");
  Require(decoded.size() <= bytes.size(), "never more units than bytes");
  const std::string encoded = Utf16ToUtf8(decoded);
  Require(Utf8ToUtf16(encoded) == decoded, "decoded text survives encoding");
  if (decoded.find(kReplacement) == std::u16string::npos) {
    // Nothing was replaced, and nothing was a replacement already: the bytes were valid UTF-8.
    Require(encoded == bytes, "valid UTF-8 comes back byte for byte");
  }

  const std::u16string units = ConsumeUnits(input, 4096);
  const std::string utf8 = Utf16ToUtf8(units);
  Require(Utf8ToUtf16(utf8) == LoneSurrogatesReplaced(units),
          "encoded units decode the same, lone surrogates replaced");
  return 0;
}
