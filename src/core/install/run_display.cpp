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
  const double share = static_cast<double>(part) / static_cast<double>(whole);
  return static_cast<int>(std::clamp(share, 0.0, 1.0) * kProgressRange);
}

// The bytes of the installation done: the files before this one and this one's received bytes.
std::int64_t Done(const RunProgress& progress) {
  const std::int64_t received = std::max<std::int64_t>(progress.received, 0);
  return progress.before + (progress.size ? std::min(received, *progress.size) : received);
}

// A status line built in place: texts, whole numbers and megabytes appended in turn.
class StatusLine {
 public:
  explicit StatusLine(Language language) : language_(language) {}
  StatusLine& operator<<(std::u16string_view text) {
    for (const char16_t unit : text) Put(unit);
    return *this;
  }
  StatusLine& operator<<(Text text) { return *this << TextOf(language_, text); }
  StatusLine& operator<<(unsigned number) { return *this << Decimal(number); }
  // Megabytes with one decimal, truncated, as the language writes them: "12,4".
  void Megabytes(std::int64_t bytes) {
    const auto tenths = static_cast<unsigned>(bytes * 10 / kMb);
    *this << tenths / 10;
    Put(language_ == Language::German || language_ == Language::French ? u',' : u'.');
    *this << tenths % 10;
  }
  // Minutes and seconds: "1:05".
  void Time(unsigned seconds) {
    *this << seconds / 60 << (seconds % 60 < 10 ? u":0" : u":") << seconds % 60;
  }
  std::u16string_view View() const { return {text_, length_}; }

 private:
  void Put(char16_t unit) {
    if (length_ < std::size(text_)) text_[length_++] = unit;
  }
  Language language_;
  char16_t text_[200];
  std::size_t length_ = 0;
};

constexpr std::u16string_view kBetween = u" – ";

}  // namespace

int ProgressPosition(const RunProgress& progress) {
  if (progress.total) return Thousandths(Done(progress), *progress.total);
  if (progress.fileCount <= 0 || progress.fileNumber <= 0) return 0;
  const int file = progress.size ? Thousandths(progress.received, *progress.size) : 0;
  return std::min(((progress.fileNumber - 1) * kProgressRange + file) / progress.fileCount,
                  kProgressRange);
}

const ProgressDisplay* ProgressMeter::Update(const RunProgress& progress, Clock::time_point now,
                                             Language language) {
  StatusLine status(language);
  if (progress.fileNumber <= 0) {
    status << Text::ConnectingTo << progress.name << u"…";
  } else {
    const std::int64_t done = Done(progress);
    if (!since_ || done < lastDone_) {
      since_ = now;
      doneSince_ = done;
    }
    lastDone_ = done;
    status << static_cast<unsigned>(progress.fileNumber) << u"/"
           << static_cast<unsigned>(progress.fileCount) << u" " << progress.name << kBetween;
    status.Megabytes(done);
    if (progress.total) {
      status << Text::BytesOf;
      status.Megabytes(*progress.total);
    }
    status << Text::Megabytes;
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(now - *since_);
    const std::int64_t perSecond =
        (done - doneSince_) * 1000 / std::max<std::int64_t>(elapsed.count(), 1);
    if (elapsed >= kSteadySpeedAfter && perSecond > 0) {
      status << kBetween << static_cast<unsigned>(perSecond / 1024) << Text::KilobytesPerSecond;
      if (progress.total) {
        status << kBetween << Text::TimeLeft;
        status.Time(static_cast<unsigned>(
            (std::max<std::int64_t>(*progress.total - done, 0) + perSecond - 1) / perSecond));
      }
    }
  }
  const int position = ProgressPosition(progress);
  if (position == shown_.position && shown_.status == status.View()) return nullptr;
  shown_.position = position;
  shown_.status.assign(status.View());
  return &shown_;
}

}  // namespace vi
