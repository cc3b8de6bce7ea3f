#pragma once
// A small downloaded file kept in memory, refused once it grows past a limit.

#include <string>

#include "core/error.h"
#include "core/ftp/byte_sink.h"

namespace vi {

class MemorySink : public ByteSink {
 public:
  explicit MemorySink(std::size_t limit) : limit_(limit) {}
  Status Write(const char* data, std::size_t size) override {
    if (size > limit_ - bytes_.size()) return InstallerError(u"Die Datei ist zu groß.");
    bytes_.append(data, size);
    return {};
  }
  Status Rewind() override {
    bytes_.clear();
    return {};
  }
  const std::string& bytes() const { return bytes_; }

 private:
  std::size_t limit_;
  std::string bytes_;
};

}  // namespace vi
