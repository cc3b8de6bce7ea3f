#pragma once
// Which proxy a run goes through.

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
// installer's settings (where Address=DIRECT does), the user's Internet settings.
ProxySettings ChooseProxy(const CommandLine& options, const ProxySettings& configured,
                          const InternetSettings& user);

}  // namespace vi
