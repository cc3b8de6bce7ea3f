#pragma once
// The log line that tells of a file being tried again, in the interface language.

#include <cstdint>
#include <string>

#include "core/install/ftp_remote_files.h"

namespace vi {

// "> libeay32.dll: retry 2/3 (connection lost)" for English (2 and any other value), German 0,
// French 1.
std::u16string RetryLine(const RetryNotice& notice, std::uint8_t language);

}  // namespace vi
