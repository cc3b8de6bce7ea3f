#include "core/session/proxy_choice.h"

#include "core/text/convert.h"

namespace vi {

ProxySettings ChooseProxy(const CommandLine& options, const ProxySettings& configured,
                          const InternetSettings& user) {
  if (options.proxy) {
    return {Utf16ToUtf8(*options.proxy),
            Utf16ToUtf8(options.proxyUser.value_or(u"")),
            Utf16ToUtf8(options.proxyPassword.value_or(u"")),
            {}};
  }
  if (!configured.address.empty()) return configured;
  if (!user.proxyEnabled) return {};
  return {std::string(FtpProxyOf(user.proxyServer)), {}, {}, user.proxyOverride};
}

}  // namespace vi
