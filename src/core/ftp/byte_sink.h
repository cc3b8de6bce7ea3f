#pragma once
// Where downloaded bytes go, and how far a download has come; the caller owns the file behind
// the sink.

#include <cstddef>
#include <cstdint>
#include <optional>

#include "core/error.h"
#include "core/function_ref.h"

namespace vi {

class ByteSink {
 public:
  virtual ~ByteSink() = default;
  // Takes every byte, or fails.
  virtual Status Write(const char* data, std::size_t size) = 0;
  // Forgets every byte written so far, so that the file can be received again from its first
  // byte; fails when it cannot.
  virtual Status Rewind() = 0;
};

// Called after each chunk of a file: bytes received so far, and the size the server announced.
using TransferProgress = FunctionRef<void(std::int64_t received, std::optional<std::int64_t> size)>;
// For a transfer whose progress nobody follows.
inline constexpr auto kNoProgress = [](std::int64_t, std::optional<std::int64_t>) {};

}  // namespace vi
