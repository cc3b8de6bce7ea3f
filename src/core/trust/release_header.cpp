#include "core/trust/release_header.h"

#include "core/text/lines.h"

namespace vi {
std::optional<ReleaseVersion> ParseReleaseVersion(std::string_view text) {
  ReleaseVersion version{};
  std::size_t part = 0, digits = 0;
  for (const char c : text) {
    if (c == '.' && digits != 0 && part < 3) {
      ++part;
      digits = 0;
      continue;
    }
    // A digit, and no leading zero.
    if (c < '0' || c > '9' || (digits == 1 && version[part] == 0)) return {};
    const std::uint64_t value = std::uint64_t{version[part]} * 10 + static_cast<unsigned>(c - '0');
    if (value > UINT32_MAX) return {};
    version[part] = static_cast<std::uint32_t>(value);
    ++digits;
  }
  if (digits == 0) return {};
  return version;
}

std::optional<int> ParseReleaseDate(std::string_view text) {
  int date = 0;
  for (std::size_t i = 0; i < 10; ++i) {
    const char c = i < text.size() ? text[i] : 0;
    if (i == 4 || i == 7 ? c != '-' : c < '0' || c > '9') return {};
    if (c != '-') date = date * 10 + (c - '0');
  }
  const int year = date / 10000, month = date / 100 % 100, day = date % 100;
  const bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
  const int days = month == 2 ? 28 + leap : 30 + ((month + (month > 7)) & 1);
  if (text.size() != 10 || month < 1 || month > 12 || day < 1 || day > days) return {};
  return date;
}

std::optional<ReleaseHeader> ParseReleaseHeader(std::string_view text) {
  static constexpr std::string_view kKeys[] = {"product", "version", "expires"};
  std::optional<std::string_view> values[3];
  while (!text.empty()) {
    const std::string_view line = TakeLine(text);
    if (line.empty()) continue;
    if (line[0] != '#') break;
    const std::size_t colon = line.find(": ");
    if (!line.starts_with("# ") || colon == std::string_view::npos) continue;
    for (int k = 0; k < 3; ++k) {
      if (line.substr(2, colon - 2) != kKeys[k]) continue;
      if (values[k]) return {};
      values[k] = line.substr(colon + 2);
    }
  }
  if (!values[0] || !values[1] || !values[2] || values[0]->empty()) return {};
  const std::optional<ReleaseVersion> version = ParseReleaseVersion(*values[1]);
  const std::optional<int> day = ParseReleaseDate(*values[2]);
  if (!version || !day) return {};
  return ReleaseHeader{std::string(*values[0]), std::string(*values[1]), *version,
                       std::string(*values[2]), *day};
}

}  // namespace vi
