#pragma once
// The log line that tells of a file being tried again, in the interface language.

#include <string>

#include "core/install/ftp_remote_files.h"
#include "core/language/language.h"

namespace vi {

// "> libeay32.dll: retry 2/3 (connection lost)" in English, or for a change of server
// "> libeay32.dll: next server ftp2.example.com:21" (without the name when none is given).
std::u16string RetryLine(const RetryNotice& notice, Language language);

}  // namespace vi
