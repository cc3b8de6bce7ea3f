#pragma once
// Runs a function on another thread and waits for it when destroyed; sleeps a while. The Windows
// build's standard library has no std::thread, so it uses the system's threads there.

#include <chrono>
#include <functional>
#include <utility>

#ifdef _WIN32
#include <windows.h>
#else
#include <thread>
#endif

namespace vi {

class BackgroundTask {
 public:
  explicit BackgroundTask(std::function<void()> work) : work_(std::move(work)) {
#ifdef _WIN32
    thread_ = CreateThread(nullptr, 0, &Run, this, 0, nullptr);
#else
    thread_ = std::thread(work_);
#endif
  }
  ~BackgroundTask() {
#ifdef _WIN32
    if (thread_ != nullptr) {
      WaitForSingleObject(thread_, INFINITE);
      CloseHandle(thread_);
    }
#else
    thread_.join();
#endif
  }
  BackgroundTask(const BackgroundTask&) = delete;
  BackgroundTask& operator=(const BackgroundTask&) = delete;

 private:
  std::function<void()> work_;
#ifdef _WIN32
  static DWORD WINAPI Run(void* self) {
    static_cast<BackgroundTask*>(self)->work_();
    return 0;
  }
  HANDLE thread_;
#else
  std::thread thread_;
#endif
};

inline void SleepFor(std::chrono::milliseconds duration) {
#ifdef _WIN32
  Sleep(static_cast<DWORD>(duration.count()));
#else
  std::this_thread::sleep_for(duration);
#endif
}

}  // namespace vi
