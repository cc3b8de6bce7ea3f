#include "core/trust/release_header.h"

#include "core/text/lines.h"

namespace vi {
namespace {

// The decimal number of `text`: digits only, no leading zero, at most `limit`.
std::optional<std::uint32_t> Number(std::string_view text, std::uint32_t limit) {
  if (text.empty() || text.size() > 10 || (text[0] == '0' && text.size() > 1)) return {};
  std::uint64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return {};
    value = value * 10 + static_cast<std::uint32_t>(c - '0');
  }
  if (value > limit) return {};
  return static_cast<std::uint32_t>(value);
}

}  // namespace

std::optional<ReleaseVersion> ParseReleaseVersion(std::string_view text) {
  ReleaseVersion version{};
  for (std::uint32_t& part : version) {
    const std::size_t dot = text.find('.');
    const std::optional<std::uint32_t> number = Number(text.substr(0, dot), UINT32_MAX);
    if (!number) return {};
    part = *number;
    if (dot == std::string_view::npos) return version;
    text.remove_prefix(dot + 1);
  }
  return {};
}

std::optional<int> ParseReleaseDate(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return {};
  const auto year = Number(text.substr(0, 4), 9999);
  const auto month = Number(text.substr(5, 2), 12);
  const auto day = Number(text.substr(8, 2), 31);
  if (!year || !month || !day || *year < 1000 || *month < 1 || *day < 1) return {};
  const bool leap = *year % 4 == 0 && (*year % 100 != 0 || *year % 400 == 0);
  const int days = *month == 2 ? 28 + leap : 30 + ((*month + (*month > 7)) & 1);
  if (static_cast<int>(*day) > days) return {};
  return static_cast<int>(*year * 10000 + *month * 100 + *day);
}

std::optional<ReleaseHeader> ParseReleaseHeader(std::string_view text) {
  ReleaseHeader header;
  unsigned seen = 0;
  bool valid = true;
  while (!text.empty()) {
    const std::string_view line = TakeLine(text);
    if (line.empty()) continue;
    if (line[0] != '#') break;
    const std::size_t colon = line.find(": ");
    if (!line.starts_with("# ") || colon == std::string_view::npos) continue;
    const std::string_view key = line.substr(2, colon - 2);
    const std::string_view value = line.substr(colon + 2);
    static constexpr std::string_view kKeys[] = {"product", "version", "expires"};
    for (unsigned k = 0; k < 3; ++k) {
      if (key != kKeys[k]) continue;
      valid = valid && !(seen & 1u << k);
      seen |= 1u << k;
      if (k == 0) {
        header.product = value;
        valid = valid && !value.empty();
      } else if (k == 1) {
        const std::optional<ReleaseVersion> version = ParseReleaseVersion(value);
        valid = valid && version;
        header.version = value;
        if (version) header.versionNumbers = *version;
      } else {
        const std::optional<int> expires = ParseReleaseDate(value);
        valid = valid && expires;
        header.expires = expires.value_or(0);
      }
    }
  }
  if (!valid || seen != 7) return {};
  return header;
}

}  // namespace vi
