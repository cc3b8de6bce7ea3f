#pragma once
// The one exception type of the installer: it carries the message the user is shown.

#include <exception>
#include <string>

namespace vi {

class InstallerError : public std::exception {
 public:
  explicit InstallerError(std::u16string message) : message_(std::move(message)) {}
  const std::u16string& message() const noexcept { return message_; }
  const char* what() const noexcept override { return "InstallerError"; }

 private:
  std::u16string message_;
};

}  // namespace vi
