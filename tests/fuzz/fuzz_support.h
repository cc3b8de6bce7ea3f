#pragma once
// What every fuzz target needs: a property that stops the fuzzer when it fails, and UTF-16 text
// taken from the fuzzer's bytes.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace vi {

// A violated property is a finding: the fuzzer keeps the input that caused it.
inline void Require(bool holds, const char* property) {
  if (holds) return;
  std::fprintf(stderr, "property violated: %s\n", property);
  std::abort();
}

// The bytes as UTF-16LE code units, any value including lone surrogates; an odd last byte is
// dropped.
inline std::u16string UnitsOf(std::string_view bytes) {
  std::u16string units;
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    units.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                          static_cast<unsigned char>(bytes[i + 1]) << 8));
  }
  return units;
}

// Up to `maxUnits` code units, two bytes each.
inline std::u16string ConsumeUnits(FuzzedDataProvider& input, std::size_t maxUnits) {
  return UnitsOf(input.ConsumeRandomLengthString(2 * maxUnits));
}

}  // namespace vi
