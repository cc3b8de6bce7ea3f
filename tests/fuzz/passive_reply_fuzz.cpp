// The data port of EPSV and PASV replies: every well-formed reply gives its port whatever text
// surrounds it, and any bytes at all give a valid port or nothing.

#include <string>

#include "core/ftp/passive_reply.h"
#include "fuzz/fuzz_support.h"

namespace vi {
namespace {

// Builds a 229 or 227 reply around a port drawn from the fuzz input and requires the matching
// parser to return it, or hands raw bytes to both parsers. One drawn number picks the branch, and
// the branches share one provider. Trailing text is drawn last because it uses up the bytes left.
std::string Without(std::string text, std::string_view unwanted) {
  std::erase_if(text, [&](char c) { return unwanted.find(c) != std::string_view::npos; });
  return text;
}

// The number with up to `width` digits in all, leading zeros included.
std::string Padded(unsigned number, std::size_t width, std::size_t zeros) {
  std::string digits = std::to_string(number);
  // The inner min keeps the unsigned subtraction from wrapping when the digits are already wider
  // than the field. Port 21 with width 5 and 4 zeros wanted gets 3 of them: 00021.
  return std::string(std::min(zeros, width - std::min(width, digits.size())), '0') + digits;
}

void CheckExtended(FuzzedDataProvider& input) {
  const char delimiter = input.PickValueInArray({'|', '!', '#', '$', '%', '(', ')', '~', 'x'});
  const auto port = input.ConsumeIntegralInRange<std::uint16_t>(1, 65535);
  const auto zeros = input.ConsumeIntegralInRange<std::size_t>(0, 4);
  // An earlier parenthesis could be taken for the one that opens the port field.
  const std::string before = Without(input.ConsumeRandomLengthString(64), "(");
  const std::string after = input.ConsumeRemainingBytesAsString();
  const std::string d(1, delimiter);
  const std::string reply =
      "229 " + before + "(" + d + d + d + Padded(port, 5, zeros) + d + ")" + after;
  Require(ExtendedPassivePort(reply) == port, "a well-formed 229 reply gives its port");
}

void CheckPassive(FuzzedDataProvider& input) {
  std::string numbers;
  for (int i = 0; i < 4; ++i) {
    numbers +=
        Padded(input.ConsumeIntegral<std::uint8_t>(), 3, input.ConsumeIntegral<std::uint8_t>());
    numbers += ',';
  }
  const auto port = input.ConsumeIntegralInRange<std::uint16_t>(1, 65535);
  // High byte first: port 50000 becomes 195,80, since 195 * 256 + 80 = 50000.
  numbers += Padded(port / 256, 3, input.ConsumeIntegral<std::uint8_t>()) + ',' +
             Padded(port % 256, 3, input.ConsumeIntegral<std::uint8_t>());
  const std::string before = Without(input.ConsumeRandomLengthString(64), "0123456789");
  std::string after = input.ConsumeRemainingBytesAsString();
  // A digit here would lengthen the last number and a comma could continue the list; later
  // characters touch neither.
  if (!after.empty() && ((after[0] >= '0' && after[0] <= '9') || after[0] == ',')) after[0] = ')';
  const std::string reply = "227 " + before + numbers + after;
  Require(PassivePort(reply) == port, "a well-formed 227 reply gives its port");
}

}  // namespace
}  // namespace vi

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vi;
  FuzzedDataProvider input(data, size);
  switch (input.ConsumeIntegralInRange(0, 2)) {
    case 0:
      CheckExtended(input);
      break;
    case 1:
      CheckPassive(input);
      break;
    default: {
      const std::string reply = input.ConsumeRemainingBytesAsString();
      // No port counts as 1 and passes, so only a returned 0 fails.
      Require(ExtendedPassivePort(reply).value_or(1) != 0, "EPSV never gives port 0");
      Require(PassivePort(reply).value_or(1) != 0, "PASV never gives port 0");
    }
  }
  return 0;
}
