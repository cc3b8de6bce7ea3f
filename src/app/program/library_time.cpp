// The standard library's steady clock and sleep, on the system's own calls. The library's
// versions are compiled with exceptions, and their unwind tables would bring the whole
// exception machinery into the program. Should the program call another function of theirs,
// the library's objects come back and the link fails with a duplicate definition.

#include <windows.h>

#include <chrono>
#include <thread>

namespace std {

chrono::steady_clock::time_point chrono::steady_clock::now() noexcept {
  LARGE_INTEGER frequency, counter;
  QueryPerformanceFrequency(&frequency);  // fixed at boot, never zero since Windows XP
  QueryPerformanceCounter(&counter);
  const long long seconds = counter.QuadPart / frequency.QuadPart;
  const long long rest = counter.QuadPart % frequency.QuadPart;
  return time_point(chrono::seconds(seconds) +
                    chrono::nanoseconds(rest * 1'000'000'000 / frequency.QuadPart));
}

void this_thread::__sleep_for(chrono::seconds seconds, chrono::nanoseconds nanoseconds) {
  // At least as long as asked: the rest of a millisecond counts as one.
  const auto milliseconds = chrono::ceil<chrono::milliseconds>(seconds + nanoseconds);
  Sleep(static_cast<DWORD>(milliseconds.count()));
}

}  // namespace std
