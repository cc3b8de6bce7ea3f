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

  // From now on every reply, and every error about one, shows `secret` as "***", also where
  // control characters inside it would otherwise hide it until a message drops them.
  void Conceal(std::string secret) { secret_ = std::move(secret); }
  // Forgets the bytes and the reply read so far.
  void Restart();

  // Bytes as they came from the connection.
  void Feed(std::string_view bytes) { pending_.append(bytes); }

  // The next complete reply, or nothing until more bytes arrive. Fails when the bytes are no
  // FTP reply, or a line or the reply is longer than the limits.
  Result<std::optional<FtpReply>> Next();

 private:
  // Takes one line (without its end); true when it completes the reply.
  Result<bool> TakeLine(std::string_view line);
  std::string Concealed(std::string text) const;
  // The error for bytes that are no reply, showing the start of them.
  InstallerError Malformed(std::u16string_view why, std::string_view line) const;

  std::string pending_;
  std::size_t scanned_ = 0;  // bytes of pending_ already split into lines of the current reply
  FtpReply reply_;           // the reply being read; code 0 before its first line
  std::string secret_;
};

}  // namespace vi
