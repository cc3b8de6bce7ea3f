#pragma once
// Which proxy a run goes through.

#include <optional>
#include <string>

#include "core/net/http_proxy.h"
#include "core/session/command_line.h"

namespace vi {

// The user's Internet settings as Windows' own settings pages keep them.
struct InternetSettings {
  bool proxyEnabled = false;  // ProxyEnable
  std::string proxyServer;    // ProxyServer
  std::string proxyOverride;  // ProxyOverride
};

// The first that names a proxy: the command line (where /PROXY=DIRECT names none), the
// installer's settings, the user's Internet settings. No host: connections go directly.
ProxySettings ChooseProxy(const CommandLine& options,
                          const std::optional<ProxySettings>& configured,
                          const InternetSettings& user);

}  // namespace vi
