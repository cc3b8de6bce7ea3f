#pragma once
// A point in time some milliseconds ahead, on the monotonic clock.

#include <chrono>

namespace vi {

class Deadline {
 public:
  explicit Deadline(std::chrono::milliseconds limit) : end_(Clock::now() + limit) {}

  std::chrono::milliseconds Left() const {
    return std::chrono::ceil<std::chrono::milliseconds>(end_ - Clock::now());
  }

 private:
  using Clock = std::chrono::steady_clock;
  Clock::time_point end_;
};

}  // namespace vi
