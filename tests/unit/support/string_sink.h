#pragma once
// A byte sink that keeps what it is given.

#include <string>

#include "core/ftp/byte_sink.h"

namespace vi {

class StringSink : public ByteSink {
 public:
  void Write(const char* data, std::size_t size) override { bytes.append(data, size); }
  void Rewind() override { bytes.clear(); }
  std::string bytes;
};

}  // namespace vi
