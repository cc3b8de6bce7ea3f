#pragma once
// A lock for short sections that a few threads rarely contend for. The shipped program's
// standard library has no std::mutex (it is built without a thread library), so the core locks
// with an atomic flag and yields while another thread holds it.

#include <atomic>
#include <thread>

namespace vi {

class SpinLock {
 public:
  void lock() noexcept {
    while (held_.test_and_set(std::memory_order_acquire)) std::this_thread::yield();
  }
  void unlock() noexcept { held_.clear(std::memory_order_release); }

 private:
  std::atomic_flag held_;
};

}  // namespace vi
