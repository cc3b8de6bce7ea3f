#include "core/ftp/passive_reply.h"

#include <array>

namespace vi {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads a decimal number of at most `maxDigits` digits at the front of `text`.
std::optional<unsigned> TakeNumber(std::string_view& text, std::size_t maxDigits) {
  std::size_t length = 0;
  unsigned value = 0;
  while (length < text.size() && IsDigit(text[length])) {
    if (++length > maxDigits) return std::nullopt;
    value = value * 10 + static_cast<unsigned>(text[length - 1] - '0');
  }
  if (length == 0) return std::nullopt;
  text.remove_prefix(length);
  return value;
}

std::optional<std::uint16_t> ValidPort(unsigned port) {
  if (port == 0 || port > 65535) return std::nullopt;
  return static_cast<std::uint16_t>(port);
}

}  // namespace

std::optional<std::uint16_t> ExtendedPassivePort(std::string_view reply) {
  const std::size_t open = reply.find('(');
  if (open == std::string_view::npos) return std::nullopt;
  std::string_view rest = reply.substr(open + 1);
  // Three delimiters (the first character, printable ASCII), the port, the delimiter again.
  if (rest.size() < 3 || rest[0] < 33 || rest[0] > 126 || IsDigit(rest[0])) return std::nullopt;
  const char delimiter = rest[0];
  if (rest[1] != delimiter || rest[2] != delimiter) return std::nullopt;
  rest.remove_prefix(3);
  const auto port = TakeNumber(rest, 5);
  if (!port || rest.size() < 2 || rest[0] != delimiter || rest[1] != ')') return std::nullopt;
  return ValidPort(*port);
}

std::optional<std::uint16_t> PassivePort(std::string_view reply) {
  // The numbers begin at the first digit after the reply code.
  const std::size_t first = reply.size() > 3 ? reply.find_first_of("0123456789", 3) : reply.npos;
  if (first == std::string_view::npos) return std::nullopt;
  std::string_view rest = reply.substr(first);
  std::array<unsigned, 6> numbers{};
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    if (i > 0) {
      if (rest.empty() || rest[0] != ',') return std::nullopt;
      rest.remove_prefix(1);
    }
    const auto number = TakeNumber(rest, 3);
    if (!number || *number > 255) return std::nullopt;
    numbers[i] = *number;
  }
  return ValidPort(numbers[4] * 256 + numbers[5]);
}

}  // namespace vi
