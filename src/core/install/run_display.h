#pragma once
// What the window shows of a run while it works: one bar for the whole installation and a status
// line under it with the file, the bytes so far and in all, the speed and the time left.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "core/install/run_view.h"
#include "core/language/language.h"

namespace vi {

// The progress bar's range: the received share of the installation in thousandths.
inline constexpr int kProgressRange = 1000;
// The speed and the time left show once this much transfer has given a steady figure.
inline constexpr std::chrono::seconds kSteadySpeedAfter{3};

struct ProgressDisplay {
  int position;  // 0 to kProgressRange
  // "3/10 libeay32.dll – 12.4 of 40.0 MB – 85 KB/s – time left 0:25", or "connecting to <host>…"
  std::u16string status;
  bool operator==(const ProgressDisplay&) const = default;
};

// The received share of the installation in thousandths: of all bytes when their total is
// known, otherwise of the files by number with the current file's share; full for an empty one;
// never outside 0 to kProgressRange.
int ProgressPosition(const RunProgress& progress);

// Turns the run's latest progress, looked at now and then, into what the window shows. The
// speed is the average since the first look at a transfer; bytes that go back (a file received
// again from its start) start the average again.
class ProgressMeter {
 public:
  using Clock = std::chrono::steady_clock;
  // What to show now; null when the display stays as it is. Valid until the next update.
  const ProgressDisplay* Update(const RunProgress& progress, Clock::time_point now,
                                Language language);

 private:
  ProgressDisplay shown_{-1, {}};
  std::optional<Clock::time_point> since_;  // the start of the average
  std::int64_t doneSince_ = 0;              // the bytes done then
  std::int64_t lastDone_ = 0;               // at the last look
};

}  // namespace vi
