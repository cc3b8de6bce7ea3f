#pragma once
// Identifiers of the proxy's credentials question (a dialog resource), shared with the tests
// that drive it.

#define VI_PROXY_LOGIN_DIALOG 300
#define VI_PROXY_ANSWER 301
#define VI_PROXY_USER_LABEL 302
#define VI_PROXY_USER 303
#define VI_PROXY_PASSWORD_LABEL 304
#define VI_PROXY_PASSWORD 305
