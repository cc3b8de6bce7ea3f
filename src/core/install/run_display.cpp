#include "core/install/run_display.h"

#include <algorithm>
#include <cstdint>

#include "core/language/catalogue.h"
#include "core/text/convert.h"

namespace vi {
namespace {

constexpr std::int64_t kMb = std::int64_t{1} << 20;

// `part` of `whole` in thousandths, within 0 and kProgressRange; full for an empty whole.
int Thousandths(std::int64_t part, std::int64_t whole) {
  if (whole <= 0) return kProgressRange;
  part = std::clamp<std::int64_t>(part, 0, whole);
  // Sizes too large to multiply are divided first, which may round the share up by a thousandth.
  const std::int64_t share = whole <= INT64_MAX / kProgressRange ? part * kProgressRange / whole
                                                                 : part / (whole / kProgressRange);
  return static_cast<int>(std::min<std::int64_t>(share, kProgressRange));
}

// The bytes of the installation done: the files before this one and this one's received bytes.
std::int64_t Done(const RunProgress& progress) {
  const std::int64_t received = std::max<std::int64_t>(progress.received, 0);
  return progress.before + (progress.size ? std::min(received, *progress.size) : received);
}

// Megabytes with one decimal, truncated, in the language's way of writing them: "12,4".
std::u16string Megabytes(std::int64_t bytes, Language language) {
  const std::int64_t tenths = bytes * 10 / kMb;
  return Decimal(tenths / 10) +
         (language == Language::German || language == Language::French ? u"," : u".") +
         Decimal(tenths % 10);
}

}  // namespace

int ProgressPosition(const RunProgress& progress) {
  if (progress.total) return Thousandths(Done(progress), *progress.total);
  if (progress.fileCount <= 0 || progress.fileNumber <= 0) return 0;
  const int file = progress.size ? Thousandths(progress.received, *progress.size) : 0;
  return std::min(((progress.fileNumber - 1) * kProgressRange + file) / progress.fileCount,
                  kProgressRange);
}

std::optional<ProgressDisplay> ProgressMeter::Update(const RunProgress& progress,
                                                     Clock::time_point now, Language language) {
  const auto text = [&](Text name) { return std::u16string(TextOf(language, name)); };
  ProgressDisplay display{ProgressPosition(progress), {}};
  if (progress.fileNumber <= 0) {
    display.status = text(Text::ConnectingTo) + progress.name + u"…";
  } else {
    const std::int64_t done = Done(progress);
    if (!since_ || done < lastDone_) {
      since_ = now;
      doneSince_ = done;
    }
    lastDone_ = done;
    display.status = Decimal(progress.fileNumber) + u"/" + Decimal(progress.fileCount) + u" " +
                     progress.name + u" – " + Megabytes(done, language);
    if (progress.total)
      display.status += text(Text::BytesOf) + Megabytes(*progress.total, language);
    display.status += text(Text::Megabytes);
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(now - *since_);
    const std::int64_t perSecond =
        (done - doneSince_) * 1000 / std::max<std::int64_t>(elapsed.count(), 1);
    if (elapsed >= kSteadySpeedAfter && perSecond > 0) {
      display.status += u" – " + Decimal(perSecond / 1024) + text(Text::KilobytesPerSecond);
      if (progress.total) {
        const std::int64_t left =
            (std::max<std::int64_t>(*progress.total - done, 0) + perSecond - 1) / perSecond;
        const std::int64_t seconds = left % 60;
        display.status += u" – " + text(Text::TimeLeft) + Decimal(left / 60) +
                          (seconds < 10 ? u":0" : u":") + Decimal(seconds);
      }
    }
  }
  if (shown_ == display) return std::nullopt;
  shown_ = display;
  return display;
}

}  // namespace vi
