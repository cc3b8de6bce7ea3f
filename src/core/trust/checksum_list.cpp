#include "core/trust/checksum_list.h"

#include <algorithm>
#include <optional>

#include "core/error.h"
#include "core/text/convert.h"
#include "core/text/lines.h"

namespace vi {
namespace {

std::optional<std::uint8_t> HexDigit(char c) {
  if (c >= '0' && c <= '9') return static_cast<std::uint8_t>(c - '0');
  if (c >= 'a' && c <= 'f') return static_cast<std::uint8_t>(c - 'a' + 10);
  if (c >= 'A' && c <= 'F') return static_cast<std::uint8_t>(c - 'A' + 10);
  return std::nullopt;
}

InstallerError RefuseLine(int number, std::u16string_view why) {
  return InstallerError("Die Dateiliste ist fehlerhaft, Zeile "_w + Decimal(number) + u": " +
                        std::u16string(why));
}

}  // namespace

Result<ChecksumList> ParseChecksumList(std::string_view text) {
  if (text.size() > kMaxChecksumList) return InstallerError("Die Dateiliste ist zu groß."_w);
  ChecksumList list;
  int number = 0;
  while (!text.empty()) {
    const std::string_view line = TakeLine(text);
    ++number;
    // The header's lines come before the first entry (core/trust/release_header.h).
    if (line.empty() || (list.empty() && line.front() == '#')) continue;
    if (line.size() > kMaxChecksumLine) return RefuseLine(number, u"zu lang.");
    Sha256Digest digest{};
    for (std::size_t i = 0; i < 64; ++i) {
      const auto digit = i < line.size() ? HexDigit(line[i]) : std::nullopt;
      if (!digit) return RefuseLine(number, "keine Prüfsumme aus 64 Hexadezimalziffern."_w);
      digest[i / 2] = static_cast<std::uint8_t>(digest[i / 2] << 4 | *digit);
    }
    if (line.size() < 67 || line[64] != ' ' || (line[65] != ' ' && line[65] != '*')) {
      return RefuseLine(number, "nach der Prüfsumme fehlt der Dateiname."_w);
    }
    const std::string_view name = line.substr(66);
    // No file name holds a control character; a CR could pass for part of a line end.
    if (std::ranges::any_of(name, [](char c) { return static_cast<std::uint8_t>(c) < 0x20; })) {
      return RefuseLine(number, "der Dateiname enthält ein Steuerzeichen."_w);
    }
    const auto place = std::ranges::lower_bound(list, name, {}, &ChecksumEntry::first);
    if (place != list.end() && place->first == name) {
      return RefuseLine(number, "die Datei ist zweimal aufgeführt."_w);
    }
    list.emplace(place, name, digest);
  }
  if (list.empty()) return InstallerError("Die Dateiliste ist leer."_w);
  return list;
}

const Sha256Digest* ListedDigest(const ChecksumList& list, std::string_view name) {
  const auto entry = std::ranges::lower_bound(list, name, {}, &ChecksumEntry::first);
  return entry != list.end() && entry->first == name ? &entry->second : nullptr;
}

}  // namespace vi
