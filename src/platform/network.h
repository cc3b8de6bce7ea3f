#pragma once
// The operating system's TCP service.

#include <memory>

#include "core/net/tcp_connection.h"

namespace vi {

// Safe to use from any thread; each connection belongs to one thread at a time.
std::unique_ptr<Network> MakeSystemNetwork();

}  // namespace vi
