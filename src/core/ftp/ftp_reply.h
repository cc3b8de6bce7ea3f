#pragma once
// One reply of an FTP server, and how it reads in a message.

#include <string>

namespace vi {

struct FtpReply {
  int code = 0;
  // Every line of the reply, codes included, joined by '\n' (the line ends dropped).
  std::string text;

  bool Preliminary() const { return code / 100 == 1; }
  bool Positive() const { return code / 100 == 2; }
  bool Intermediate() const { return code / 100 == 3; }
  bool Negative() const { return code / 100 == 4 || code / 100 == 5; }
};

// The reply's text on one line for a message: line breaks become blanks, other control
// characters are dropped, bytes that are not UTF-8 and the log list's drawing codes become U+FFFD.
std::u16string ReplyForMessage(const FtpReply& reply);

}  // namespace vi
