// Not a test: times whole installations through the window, one with a product of 256 MiB and
// one with a product of 1 KiB, in turns. Their difference is what the large product cost: its
// download and its check. Then, with the 256 MiB product, a first installation against a run
// with nothing changed, and the bytes each fetched. tools/bench-windows.sh runs them (they are
// disabled in the test runs) and sets the number of pairs in VI_BENCH_RUNS; with VI_BENCH_PROXY
// (host:port), VI_BENCH_PROXY_USER and VI_BENCH_PROXY_PASSWORD the installer goes through that
// proxy, named in the settings file beside it.

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "ui/installation_run_window.h"

namespace vi::ui {
namespace {

constexpr std::size_t kLargeProduct = std::size_t{256} << 20;
constexpr std::size_t kSmallProduct = 1024;

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

class ThroughputBench : public InstallationRunWindow {
 protected:
  static std::string Given(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
  }

  // Seconds from the click on Installation to the message that ends the run: the product of
  // pattern bytes passes its check and then cannot be started.
  double TimeInstallation(std::size_t productSize) {
    // The refused product may still be held open for a moment after the installer ended.
    std::error_code held;
    for (int tries = 0; std::filesystem::remove_all(Target(), held), held && tries < 50; ++tries) {
      Sleep(100);
    }
    std::filesystem::create_directories(Target());
    Serve(ServedFiles(productSize), "plain");
    served_ = CommandCount();  // the server's user lives on from earlier runs
    return TimeRun();
  }

  // Seconds of a run from what the server offers now into the folder as it is.
  double TimeRun() {
    if (const char* proxy = std::getenv("VI_BENCH_PROXY")) {
      WriteBytes(base_ / "program" / "VeltranoInst.ini",
                 std::string("[Proxy]\r\nAddress=") + proxy +
                     "\r\nUser=" + Given("VI_BENCH_PROXY_USER") +
                     "\r\nPassword=" + Given("VI_BENCH_PROXY_PASSWORD") + "\r\n");
    }
    Start();
    const auto start = std::chrono::steady_clock::now();
    ClickInstallation();
    const HWND box = WaitForDialog(300000);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_NE(box, nullptr) << Diagnosis();
    if (box != nullptr) PostMessageW(box, WM_COMMAND, IDOK, 0);
    installer_.reset();
    return seconds;
  }

  std::size_t served_ = 0;  // the server's commands before the last installation's run
};

TEST_F(ThroughputBench, DISABLED_LargeAgainstSmallProduct) {
  const char* runsText = std::getenv("VI_BENCH_RUNS");
  const int runs = std::max(1, runsText != nullptr ? std::atoi(runsText) : 3);
  std::vector<double> rates;
  for (int run = 1; run <= runs; ++run) {
    const double large = TimeInstallation(kLargeProduct);
    const double small = TimeInstallation(kSmallProduct);
    rates.push_back(static_cast<double>(kLargeProduct - kSmallProduct) / (large - small) /
                    1048576.0);
    std::printf("run %d: installation with 256 MiB %.2f s, with 1 KiB %.2f s: %.1f MiB/s\n", run,
                large, small, rates.back());
  }
  std::printf("windows installation throughput: %.1f MiB/s (median of %d)\n", Median(rates), runs);
}

TEST_F(ThroughputBench, DISABLED_FirstInstallationAgainstNothingChanged) {
  // The bytes of the files that the server sent since its first `from` commands.
  const auto fetched = [&](std::size_t from) {
    std::uintmax_t bytes = 0;
    for (const std::string& file : Retrieved(from))
      bytes += std::filesystem::file_size(home_ / file.substr(1));
    return bytes;
  };
  const double first = TimeInstallation(kLargeProduct);
  const std::uintmax_t firstBytes = fetched(served_);
  const std::size_t commands = CommandCount();
  const double again = TimeRun();
  std::printf(
      "update: first installation %.2f s, %ju bytes fetched; nothing changed %.2f s, %ju "
      "bytes fetched\n",
      first, firstBytes, again, fetched(commands));
}

}  // namespace
}  // namespace vi::ui
