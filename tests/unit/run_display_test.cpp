#include "core/install/run_display.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "core/text/convert.h"

namespace vi {

// For failure messages.
void PrintTo(const ProgressDisplay& display, std::ostream* out) {
  *out << display.position << " \"" << Utf16ToUtf8(display.status) << "\"";
}

namespace {

constexpr std::int64_t kMiB = std::int64_t{1} << 20;
constexpr std::int64_t kHuge = std::numeric_limits<std::int64_t>::max();
constexpr std::optional<std::int64_t> kUnknown;

struct PositionCase {
  int fileNumber;
  std::int64_t received;
  std::optional<std::int64_t> size;
  std::int64_t before;
  std::optional<std::int64_t> total;
  int position;
};

class ProgressPositionTest : public testing::TestWithParam<PositionCase> {};

TEST_P(ProgressPositionTest, IsTheShareOfTheWholeInstallationInThousandths) {
  const PositionCase& c = GetParam();
  EXPECT_EQ(
      ProgressPosition({c.fileNumber, 10, u"runArgs.txt", c.received, c.size, c.before, c.total}),
      c.position);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProgressPositionTest,
    testing::Values(
        // The total known: the bytes of the earlier files and of this one.
        PositionCase{1, 0, 3000, 0, 6000, 0}, PositionCase{1, 1500, 3000, 0, 6000, 250},
        PositionCase{2, 1500, 3000, 3000, 6000, 750}, PositionCase{2, 3000, 3000, 3000, 6000, 1000},
        PositionCase{2, 4000, 3000, 3000, 6000, 1000},  // more than announced
        PositionCase{2, -5, 3000, 3000, 6000, 500}, PositionCase{1, 0, 0, 0, 0, 1000},
        PositionCase{5, 0, kUnknown, 3LL << 31, 6LL << 31, 500},  // beyond 32 bits
        PositionCase{9, 0, 0, kHuge / 2 + 1, kHuge, 500},
        PositionCase{10, 0, 0, kHuge, kHuge, 1000},
        // Sizes unknown: the files by number, with the current file's share where it is known.
        PositionCase{0, 0, kUnknown, 0, kUnknown, 0},  // connecting
        PositionCase{1, 5000, kUnknown, 0, kUnknown, 0},
        PositionCase{4, 0, kUnknown, 0, kUnknown, 300},
        PositionCase{4, 1500, 3000, 0, kUnknown, 350},
        PositionCase{10, 3000, 3000, 0, kUnknown, 1000}));

struct Sample {
  int milliseconds;  // since the first look
  int fileNumber;
  const char16_t* name;
  std::int64_t received;
  std::optional<std::int64_t> size;
  std::int64_t before;
  std::optional<std::int64_t> total;
  std::optional<ProgressDisplay> shown;  // nothing: the display stays
};

void ExpectShown(Language language, std::initializer_list<Sample> samples) {
  ProgressMeter meter;
  const ProgressMeter::Clock::time_point start;
  for (const Sample& s : samples) {
    SCOPED_TRACE(testing::Message() << "at " << s.milliseconds << " ms");
    const ProgressDisplay* shown =
        meter.Update({s.fileNumber, 10, s.name, s.received, s.size, s.before, s.total},
                     start + std::chrono::milliseconds(s.milliseconds), language);
    if (s.shown) {
      ASSERT_NE(shown, nullptr);
      EXPECT_EQ(*shown, *s.shown);
    } else {
      EXPECT_EQ(shown, nullptr);
    }
  }
}

TEST(ProgressMeterTest, TellsTheBytesThenTheSteadySpeedAndTheTimeLeft) {
  const std::int64_t all = 40 * kMiB;
  ExpectShown(
      Language::English,
      {
          {0, 0, u"ftp.example.com", 0, kUnknown, 0, kUnknown,
           ProgressDisplay{0, u"connecting to ftp.example.com…"}},
          {100, 1, u"Veltrano.exe", 0, 20 * kMiB, 0, all,
           ProgressDisplay{0, u"1/10 Veltrano.exe – 0.0 of 40.0 MB"}},
          {1000, 1, u"Veltrano.exe", kMiB, 20 * kMiB, 0, all,
           ProgressDisplay{25, u"1/10 Veltrano.exe – 1.0 of 40.0 MB"}},
          {1000, 1, u"Veltrano.exe", kMiB, 20 * kMiB, 0, all, std::nullopt},
          // Three seconds after the first look at the transfer: 1 MiB/s, 37 MiB to go.
          {3100, 1, u"Veltrano.exe", 3 * kMiB, 20 * kMiB, 0, all,
           ProgressDisplay{75, u"1/10 Veltrano.exe – 3.0 of 40.0 MB – 1024 KB/s – time left 0:37"}},
          {6100, 2, u"libeay32.dll", kMiB, 10 * kMiB, 20 * kMiB, all,
           ProgressDisplay{525,
                           u"2/10 libeay32.dll – 21.0 of 40.0 MB – 3584 KB/s – time left 0:06"}},
          // Broken off and resumed after the bytes held: the pause lowers the speed, the held
          // bytes count once.
          {9100, 2, u"libeay32.dll", kMiB, 10 * kMiB, 20 * kMiB, all,
           ProgressDisplay{525,
                           u"2/10 libeay32.dll – 21.0 of 40.0 MB – 2389 KB/s – time left 0:09"}},
          // Received again from its start: the average starts again.
          {9200, 2, u"libeay32.dll", 0, 10 * kMiB, 20 * kMiB, all,
           ProgressDisplay{500, u"2/10 libeay32.dll – 20.0 of 40.0 MB"}},
          {12200, 2, u"libeay32.dll", 3 * kMiB, 10 * kMiB, 20 * kMiB, all,
           ProgressDisplay{575,
                           u"2/10 libeay32.dll – 23.0 of 40.0 MB – 1024 KB/s – time left 0:17"}},
      });
}

TEST(ProgressMeterTest, WithoutTheTotalTellsTheBytesSoFarAndTheSpeedButNoTimeLeft) {
  ExpectShown(Language::English,
              {
                  {0, 3, u"ssleay32.dll", 0, kUnknown, 0, kUnknown,
                   ProgressDisplay{200, u"3/10 ssleay32.dll – 0.0 MB"}},
                  {4000, 3, u"ssleay32.dll", 2 * kMiB, kUnknown, 0, kUnknown,
                   ProgressDisplay{200, u"3/10 ssleay32.dll – 2.0 MB – 512 KB/s"}},
              });
}

TEST(ProgressMeterTest, SpeaksTheInterfaceLanguage) {
  const std::int64_t all = 40 * kMiB;
  const std::int64_t done = 12 * kMiB + 4 * kMiB / 10 + 1;  // 12.4 MB
  struct {
    Language language;
    const char16_t *connecting, *status;
  } rows[] = {
      {Language::German, u"Verbindung mit h…",
       u"3/10 runArgs.txt – 12,4 von 40,0 MB – 4232 KB/s – Restzeit 0:07"},
      {Language::French, u"Connexion à h…",
       u"3/10 runArgs.txt – 12,4 sur 40,0 Mo – 4232 Ko/s – temps restant 0:07"},
      {Language::English, u"connecting to h…",
       u"3/10 runArgs.txt – 12.4 of 40.0 MB – 4232 KB/s – time left 0:07"},
  };
  for (const auto& row : rows) {
    ProgressMeter meter;
    const ProgressMeter::Clock::time_point start;
    EXPECT_EQ(meter.Update({0, 10, u"h", 0, kUnknown, 0, kUnknown}, start, row.language)->status,
              row.connecting);
    meter.Update({3, 10, u"runArgs.txt", 0, kMiB, 0, all}, start, row.language);
    EXPECT_EQ(meter
                  .Update({3, 10, u"runArgs.txt", 0, kMiB, done, all},
                          start + std::chrono::seconds(3), row.language)
                  ->status,
              row.status);
  }
}

TEST(ProgressMeterTest, ShowsHoursAsMinutes) {
  ProgressMeter meter;
  const ProgressMeter::Clock::time_point start;
  meter.Update({1, 10, u"Veltrano.exe", 0, kUnknown, 0, 100 * kMiB}, start, Language::English);
  // 30 KiB in 3 s: 10 KiB/s, 102390 KiB to go.
  EXPECT_EQ(meter
                .Update({1, 10, u"Veltrano.exe", 30 << 10, kUnknown, 0, 100 * kMiB},
                        start + std::chrono::seconds(3), Language::English)
                ->status,
            u"1/10 Veltrano.exe – 0.0 of 100.0 MB – 10 KB/s – time left 170:37");
}

}  // namespace
}  // namespace vi
