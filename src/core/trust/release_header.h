#pragma once
// The header that opens the vendor's file list, covered by its signature: before the first
// digest line, lines of the form "# key: value", for example
//
//   # product: Veltrano
//   # version: 4.2.0
//   # expires: 2027-06-30
//
// Other keys, and lines beginning with "#" of another form, are ignored.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vi {

// One to four numbers; a missing one counts as 0. Compared number by number.
using ReleaseVersion = std::array<std::uint32_t, 4>;

struct ReleaseHeader {
  std::string product;
  std::string version;  // as the list writes it
  ReleaseVersion versionNumbers{};
  // The last day (UTC) the list is valid, as written and as yyyymmdd.
  std::string expires;
  int expiresDay = 0;
};

// Dot-separated decimal numbers without leading zeros, each below 2^32; nothing otherwise.
std::optional<ReleaseVersion> ParseReleaseVersion(std::string_view text);
// The yyyymmdd of a date "yyyy-mm-dd" that exists; nothing otherwise.
std::optional<int> ParseReleaseDate(std::string_view text);

// The header of a list; nothing when product, version or expires is missing, given twice or
// malformed.
std::optional<ReleaseHeader> ParseReleaseHeader(std::string_view text);

}  // namespace vi
