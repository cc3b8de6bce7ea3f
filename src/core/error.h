#pragma once
// A failure of the installer is a value: the message the user is shown and, where a connection
// failed, what callers react to. A function that can fail returns a Status, or a Result holding
// either its value or the failure; the installer is built without exceptions.

#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

namespace vi {

enum class NetFailure : int;  // core/net/network_error.h
enum class FtpFault : int;    // core/ftp/ftp_error.h

class InstallerError {
 public:
  explicit InstallerError(std::u16string message) : message_(std::move(message)) {}
  InstallerError(std::u16string message, NetFailure failure)
      : message_(std::move(message)), netFailure_(failure) {}
  InstallerError(std::u16string message, FtpFault fault, int replyCode)
      : message_(std::move(message)), fault_(fault), replyCode_(replyCode) {}

  const std::u16string& message() const noexcept { return message_; }
  // How the network layer failed, for a failure of a connection's own.
  std::optional<NetFailure> netFailure() const noexcept { return netFailure_; }
  // Whether trying the FTP request again may help, where the FTP client judged it.
  std::optional<FtpFault> fault() const noexcept { return fault_; }
  // The server's reply code when a reply caused the failure, otherwise 0.
  int replyCode() const noexcept { return replyCode_; }

 private:
  std::u16string message_;
  std::optional<NetFailure> netFailure_;
  std::optional<FtpFault> fault_;
  int replyCode_ = 0;
};

// Success, or the failure of an operation that gives no value. The failure is held apart, so
// that a success costs no more than a pointer.
class [[nodiscard]] Status {
 public:
  Status() = default;
  Status(InstallerError error) : error_(std::make_unique<InstallerError>(std::move(error))) {}

  explicit operator bool() const noexcept { return !error_; }
  // Only after a failure.
  const InstallerError& error() const& noexcept { return *error_; }
  InstallerError&& error() && noexcept { return std::move(*error_); }

 private:
  std::unique_ptr<InstallerError> error_;
};

template <typename T>
class Result;

// What a Result<T> is made of when it succeeds: anything that converts to T but a failure.
template <typename U, typename T>
concept ResultValue =
    std::is_convertible_v<U&&, T> && !std::is_same_v<std::remove_cvref_t<U>, InstallerError> &&
    !std::is_same_v<std::remove_cvref_t<U>, Result<T>>;

// The value of an operation, or its failure.
template <typename T>
class [[nodiscard]] Result {
 public:
  template <ResultValue<T> U = T>
  Result(U&& value) : value_(std::forward<U>(value)) {}
  Result(InstallerError error) : failure_(std::move(error)) {}

  explicit operator bool() const noexcept { return value_.has_value(); }
  // Only after success.
  T& operator*() & noexcept { return *value_; }
  const T& operator*() const& noexcept { return *value_; }
  T&& operator*() && noexcept { return std::move(*value_); }
  T* operator->() noexcept { return &*value_; }
  const T* operator->() const noexcept { return &*value_; }
  // Only after a failure.
  const InstallerError& error() const& noexcept { return failure_.error(); }
  InstallerError&& error() && noexcept { return std::move(failure_).error(); }

 private:
  std::optional<T> value_;
  Status failure_;
};

}  // namespace vi
