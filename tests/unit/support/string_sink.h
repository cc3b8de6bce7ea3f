#pragma once
// A byte sink that keeps what it is given.

#include <string>

#include "core/ftp/byte_sink.h"

namespace vi {

class StringSink : public ByteSink {
 public:
  Status Write(const char* data, std::size_t size) override {
    bytes.append(data, size);
    return {};
  }
  Status Rewind() override {
    bytes.clear();
    return {};
  }
  std::string bytes;
};

}  // namespace vi
