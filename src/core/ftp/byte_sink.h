#pragma once
// Where downloaded bytes go; the caller owns the file behind it.

#include <cstddef>

#include "core/error.h"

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

}  // namespace vi
