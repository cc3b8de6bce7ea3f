#include "core/session/proxy_choice.h"

#include "core/text/convert.h"

namespace vi {

ProxySettings ChooseProxy(const CommandLine& options,
                          const std::optional<ProxySettings>& configured,
                          const InternetSettings& user) {
  if (options.proxy) {
    const Result<HostPort> address = ParseProxyAddress(Utf16ToUtf8(*options.proxy));
    return {address ? *address : HostPort{},
            Utf16ToUtf8(options.proxyUser.value_or(u"")),
            Utf16ToUtf8(options.proxyPassword.value_or(u"")),
            {}};
  }
  if (configured) return *configured;
  if (!user.proxyEnabled) return {};
  return {FtpProxyOf(user.proxyServer).value_or(HostPort{}), {}, {}, user.proxyOverride};
}

}  // namespace vi
