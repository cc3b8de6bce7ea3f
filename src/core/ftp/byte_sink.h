#pragma once
// Where downloaded bytes go; the caller owns the file behind it.

#include <cstddef>

namespace vi {

class ByteSink {
 public:
  virtual ~ByteSink() = default;
  // Takes every byte or throws InstallerError.
  virtual void Write(const char* data, std::size_t size) = 0;
};

}  // namespace vi
