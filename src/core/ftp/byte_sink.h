#pragma once
// Where downloaded bytes go; the caller owns the file behind it.

#include <cstddef>

namespace vi {

class ByteSink {
 public:
  virtual ~ByteSink() = default;
  // Takes every byte or throws InstallerError.
  virtual void Write(const char* data, std::size_t size) = 0;
  // Forgets every byte written so far, so that the file can be received again from its first
  // byte; throws InstallerError when it cannot.
  virtual void Rewind() = 0;
};

}  // namespace vi
