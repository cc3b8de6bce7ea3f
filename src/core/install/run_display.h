#pragma once
// What the window shows of a run while it works: the current file's progress.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "core/install/run_view.h"

namespace vi {

// The progress bar's range: the received share of the current file in thousandths.
inline constexpr int kProgressRange = 1000;

struct ProgressDisplay {
  int position;           // 0 to kProgressRange
  std::u16string status;  // "4/10 runArgs.txt"
  bool operator==(const ProgressDisplay&) const = default;
};

// The received share of the file in thousandths; 0 while its size is unknown, full for an empty
// file; never outside 0 to kProgressRange.
int ProgressPosition(const RunProgress& progress);
// The file's number out of all and its name: "4/10 runArgs.txt".
std::u16string ProgressStatus(const RunProgress& progress);

// How often the bar moves within one file: as often as a person can see it move, and no more,
// since every change is a call on the window's thread.
inline constexpr std::chrono::milliseconds kProgressInterval{50};

// Turns the run's many progress reports into the few that change what is shown: a new file and
// a full bar at once, other moves at most one per kProgressInterval.
class ProgressGauge {
 public:
  using Clock = std::chrono::steady_clock;
  // What to show now, or nothing when the display would stay the same or it is too soon.
  std::optional<ProgressDisplay> Update(const RunProgress& progress, Clock::time_point now);

 private:
  std::optional<ProgressDisplay> shown_;
  Clock::time_point shownAt_;
};

}  // namespace vi
