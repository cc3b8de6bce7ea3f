#pragma once
// Test content: bytes that differ from file to file and from position to position.

#include <cstddef>
#include <cstdint>
#include <string>

namespace vi {

inline std::string PatternBytes(std::size_t size, unsigned seed) {
  std::string bytes(size, '\0');
  std::uint32_t state = seed * 2654435761u + 1;
  for (char& byte : bytes) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    byte = static_cast<char>(state);
  }
  return bytes;
}

}  // namespace vi
