#include "core/install/run_display.h"

#include <algorithm>
#include <cstdint>

#include "core/text/convert.h"

namespace vi {

int ProgressPosition(const RunProgress& progress) {
  if (!progress.size) return 0;
  if (*progress.size <= 0) return kProgressRange;
  const std::int64_t size = *progress.size;
  const std::int64_t received = std::clamp<std::int64_t>(progress.received, 0, size);
  // Sizes too large to multiply are divided first, which may round the share up by a thousandth.
  const std::int64_t share = size <= INT64_MAX / kProgressRange
                                 ? received * kProgressRange / size
                                 : received / (size / kProgressRange);
  return static_cast<int>(std::min<std::int64_t>(share, kProgressRange));
}

std::u16string ProgressStatus(const RunProgress& progress) {
  return Decimal(progress.fileNumber) + u"/" + Decimal(progress.fileCount) + u" " + progress.name;
}

std::optional<ProgressDisplay> ProgressGauge::Update(const RunProgress& progress,
                                                     Clock::time_point now) {
  ProgressDisplay display{ProgressPosition(progress), ProgressStatus(progress)};
  if (shown_ == display) return std::nullopt;
  const bool sameFile = shown_ && shown_->status == display.status;
  if (sameFile && display.position < kProgressRange && now - shownAt_ < kProgressInterval) {
    return std::nullopt;
  }
  shown_ = display;
  shownAt_ = now;
  return display;
}

}  // namespace vi
