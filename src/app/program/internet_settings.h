#pragma once
// The user's Internet settings, as Windows' own settings pages write them.

#include "core/session/proxy_choice.h"

namespace vi {

// ProxyEnable, ProxyServer and ProxyOverride under HKCU's Internet Settings; what is missing or
// unreadable reads as not set.
InternetSettings ReadInternetSettings();

}  // namespace vi
