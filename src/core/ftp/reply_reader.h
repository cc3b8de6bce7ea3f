#pragma once
// Splits the bytes of an FTP control connection into replies (RFC 959, 4.2). A reply is one line
// "ddd text", or a first line "ddd-text", any lines, and a last line that begins with the same
// code followed by a blank. Bytes after a reply wait for the next one.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/error.h"
#include "core/ftp/ftp_reply.h"

namespace vi {

class ReplyReader {
 public:
  static constexpr std::size_t kMaxLineLength = 4096;
  static constexpr std::size_t kMaxReplySize = 64 * 1024;

  // Bytes as they came from the connection.
  void Feed(std::string_view bytes) { pending_.append(bytes); }

  // The next complete reply, or nothing until more bytes arrive. Fails when the bytes are no
  // FTP reply, or a line or the reply is longer than the limits.
  Result<std::optional<FtpReply>> Next();

 private:
  // Takes one line (without its end); true when it completes the reply.
  Result<bool> TakeLine(std::string_view line);

  std::string pending_;
  std::size_t scanned_ = 0;  // bytes of pending_ already split into lines of the current reply
  FtpReply reply_;           // the reply being read; code 0 before its first line
};

}  // namespace vi
