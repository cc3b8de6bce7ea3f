#include "core/install/run_display.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace vi {
namespace {

RunProgress Progress(std::int64_t received, std::optional<std::int64_t> size, int number = 4,
                     std::u16string name = u"runArgs.txt") {
  return {number, 10, std::move(name), received, size};
}

struct PositionCase {
  std::int64_t received;
  std::optional<std::int64_t> size;
  int position;
};

class ProgressPositionTest : public testing::TestWithParam<PositionCase> {};

TEST_P(ProgressPositionTest, IsTheReceivedShareInThousandths) {
  EXPECT_EQ(ProgressPosition(Progress(GetParam().received, GetParam().size)), GetParam().position);
}

constexpr std::int64_t kHuge = std::numeric_limits<std::int64_t>::max();

INSTANTIATE_TEST_SUITE_P(
    Cases, ProgressPositionTest,
    testing::Values(PositionCase{0, std::nullopt, 0}, PositionCase{5000, std::nullopt, 0},
                    PositionCase{0, 3000, 0}, PositionCase{1, 3000, 0},
                    PositionCase{1500, 3000, 500}, PositionCase{2999, 3000, 999},
                    PositionCase{3000, 3000, 1000},
                    PositionCase{4000, 3000, 1000},  // more than announced
                    PositionCase{-5, 3000, 0}, PositionCase{0, 0, 1000},
                    PositionCase{3LL << 31, 6LL << 31, 500},  // beyond 32 bits
                    PositionCase{kHuge / 2, kHuge, 500}, PositionCase{kHuge, kHuge, 1000}));

TEST(ProgressStatusTest, NamesTheFileByItsNumberOutOfAll) {
  EXPECT_EQ(ProgressStatus(Progress(0, std::nullopt, 1, u"Veltrano.exe")), u"1/10 Veltrano.exe");
  EXPECT_EQ(ProgressStatus(Progress(7, 9, 10, u"Sentinel_uninstall.exe")),
            u"10/10 Sentinel_uninstall.exe");
}

TEST(ProgressGaugeTest, ReportsOnlyWhatChangesTheDisplay) {
  ProgressGauge gauge;
  ProgressGauge::Clock::time_point now;
  const auto later = [&] { return now += kProgressInterval; };
  EXPECT_EQ(gauge.Update(Progress(0, std::nullopt), now),
            (ProgressDisplay{0, u"4/10 runArgs.txt"}));
  EXPECT_EQ(gauge.Update(Progress(0, 100000), later()), std::nullopt);
  EXPECT_EQ(gauge.Update(Progress(99, 100000), later()), std::nullopt);
  EXPECT_EQ(gauge.Update(Progress(100, 100000), later()),
            (ProgressDisplay{1, u"4/10 runArgs.txt"}));
  EXPECT_EQ(gauge.Update(Progress(100000, 100000), later()),
            (ProgressDisplay{1000, u"4/10 runArgs.txt"}));
  EXPECT_EQ(gauge.Update(Progress(0, std::nullopt, 5, u"dialBook.txt"), later()),
            (ProgressDisplay{0, u"5/10 dialBook.txt"}));
}

TEST(ProgressGaugeTest, MovesTheBarAtMostOncePerIntervalButShowsANewFileAndTheEndAtOnce) {
  ProgressGauge gauge;
  const ProgressGauge::Clock::time_point start;
  const auto at = [&](std::chrono::milliseconds offset) { return start + offset; };
  using std::chrono::milliseconds;
  EXPECT_EQ(gauge.Update(Progress(0, 1000), at(milliseconds(0))),
            (ProgressDisplay{0, u"4/10 runArgs.txt"}));
  EXPECT_EQ(gauge.Update(Progress(100, 1000), at(kProgressInterval - milliseconds(1))),
            std::nullopt);
  EXPECT_EQ(gauge.Update(Progress(200, 1000), at(kProgressInterval)),
            (ProgressDisplay{200, u"4/10 runArgs.txt"}));
  EXPECT_EQ(gauge.Update(Progress(300, 1000), at(kProgressInterval + milliseconds(1))),
            std::nullopt);
  EXPECT_EQ(gauge.Update(Progress(1000, 1000), at(kProgressInterval + milliseconds(2))),
            (ProgressDisplay{1000, u"4/10 runArgs.txt"}));
  EXPECT_EQ(
      gauge.Update(Progress(0, 10, 5, u"dialBook.txt"), at(kProgressInterval + milliseconds(3))),
      (ProgressDisplay{0, u"5/10 dialBook.txt"}));
}

}  // namespace
}  // namespace vi
