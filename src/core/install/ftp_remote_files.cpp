#include "core/install/ftp_remote_files.h"

#include "core/text/convert.h"

namespace vi {

void FtpRemoteFiles::Connect(const ServerSettings& server) {
  client_.Connect({Utf8ToUtf16(server.host), server.port, Utf8ToUtf16(server.user),
                   Utf8ToUtf16(server.password)});
}

}  // namespace vi
