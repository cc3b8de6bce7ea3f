// The settings parser over any text: what it accepts is complete and usable and reads the same
// when written out again; what it refuses is refused with a message that shows no value.

#include <string>
#include <string_view>

#include "core/error.h"
#include "core/install/settings.h"
#include "core/text/convert.h"
#include "fuzz/fuzz_support.h"
#include "unit/support/trust_forms.h"

namespace vi {
namespace {

// A value only the inputs that set it as a value contain (see the dictionary).
constexpr std::string_view kSecret = "Geheim-8c1e";

bool HasControlCharacter(std::string_view value) {
  return value.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

void CheckAccepted(const InstallerSettings& settings) {
  const ServerSettings& server = settings.server;
  Require(!server.host.empty() && !server.user.empty(), "host and user are given");
  Require(server.port != 0, "the port is never 0");
  for (const std::string& value : {server.host, server.user, server.password}) {
    Require(!HasControlCharacter(value), "no value holds CR, LF or NUL");
  }
}

std::string WrittenOut(const InstallerSettings& settings) {
  const ServerSettings& server = settings.server;
  std::string text = "[Server]\nFtpHost=" + server.host +
                     "\nFtpPort=" + std::to_string(server.port) + "\nFtpUser=" + server.user +
                     "\nFtpPassword=" + server.password + "\n";
  text += "[Product]\nName=" + settings.product + "\n[Trust]\nPublicKey=";
  for (const P256PublicKey& key : settings.vendorKeys) {
    text += EncodeBase64(P256KeyDer(key.xy)) + ",";
  }
  text.back() = '\n';
  return text;
}

bool SameSettings(const InstallerSettings& a, const InstallerSettings& b) {
  return a.server.host == b.server.host && a.server.port == b.server.port &&
         a.server.user == b.server.user && a.server.password == b.server.password &&
         a.product == b.product && a.vendorKeys == b.vendorKeys;
}

// True when every occurrence of the secret stands after the '=' of an entry line, where only a
// value can hold it, and not in an address, which a refusal quotes.
bool SecretOnlyInValues(std::string_view text) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  for (std::size_t at = text.find(kSecret); at != text.npos; at = text.find(kSecret, at + 1)) {
    const std::size_t lineStart = text.rfind('\n', at) + 1;
    const std::string_view before = text.substr(lineStart, at - lineStart);
    const std::size_t firstVisible = before.find_first_not_of(" \t");
    const std::size_t equals = before.find('=');
    if (equals == before.npos || before[firstVisible] == '[') return false;
    const std::string_view key = before.substr(firstVisible, equals - firstVisible);
    if (key.starts_with("Address") || key.starts_with("FtpMirrors")) return false;
  }
  return true;
}

}  // namespace
}  // namespace vi

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vi;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const Result<InstallerSettings> settings = ParseSettings(text);
  if (settings) {
    CheckAccepted(*settings);
    const Result<InstallerSettings> again = ParseSettings(WrittenOut(*settings));
    Require(again && SameSettings(*again, *settings),
            "accepted settings read the same when written out again");
  } else if (SecretOnlyInValues(text)) {
    Require(Utf16ToUtf8(settings.error().message()).find(kSecret) == std::string::npos,
            "a refusal shows no value");
  }
  return 0;
}
