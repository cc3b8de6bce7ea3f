// Downloads one file from a local FTP server with our client and with curl, in turns, and
// compares their throughput. Not a test: run it through tools/bench-ftp.sh.
//
//   ftp_bench PORT USER REMOTE_PATH OUTPUT_FILE NETRC_FILE RUNS
//
// The password comes from the environment (VI_BENCH_PASSWORD) and, for curl, the netrc file,
// so that it appears on no command line. With VI_BENCH_PROXY=host:port both go through that HTTP
// proxy (CONNECT), with the credentials of VI_BENCH_PROXY_USER and VI_BENCH_PROXY_PASSWORD, which
// curl reads from the configuration file VI_BENCH_CURL_CONFIG.

#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/error.h"
#include "core/ftp/ftp_client.h"
#include "core/install/staging.h"
#include "core/net/http_proxy.h"
#include "core/text/convert.h"
#include "platform/local_file_system.h"
#include "platform/network.h"
#include "platform/system_crypto.h"

extern char** environ;

namespace vi {
namespace {

using Clock = std::chrono::steady_clock;

struct Setup {
  std::uint16_t port;
  std::string user, remotePath, output, netrc, password;
};

double Seconds(Clock::duration duration) { return std::chrono::duration<double>(duration).count(); }

// Ends the benchmark with the message.
[[noreturn]] void Fail(const std::u16string& message) {
  std::fprintf(stderr, "%s\n", Utf16ToUtf8(message).c_str());
  std::exit(1);
}

void Need(const Status& status) {
  if (!status) Fail(status.error().message());
}

template <typename T>
T Need(Result<T> result) {
  if (!result) Fail(result.error().message());
  return std::move(*result);
}

double RunOurs(const Setup& setup, Network& network) {
  const auto start = Clock::now();
  FtpClient client(network);
  Need(client.Connect(
      {u"127.0.0.1", setup.port, Utf8ToUtf16(setup.user), Utf8ToUtf16(setup.password)}));
  Need(client.SetBinary());
  // The installer's own data path: a staging file that computes the SHA-256 as bytes arrive and
  // is flushed to the medium at the end.
  const std::unique_ptr<FileSystem> files = CreateLocalFileSystem();
  const std::unique_ptr<Crypto> crypto = Need(CreateSystemCrypto());
  const std::unique_ptr<StagingFile> sink =
      Need(StagingFile::Create(*files, *crypto, Utf8ToUtf16(setup.output)));
  Need(client.Retrieve(Utf8ToUtf16(setup.remotePath), *sink));
  Need(sink->Complete());
  Need(files->Replace(sink->path(), Utf8ToUtf16(setup.output)));
  sink->Release();
  client.Disconnect();
  return Seconds(Clock::now() - start);
}

double RunCurl(const Setup& setup) {
  const std::string url = "ftp://127.0.0.1:" + std::to_string(setup.port) + setup.remotePath;
  std::vector<std::string> args = {"curl",       "-sS", "--netrc-file", setup.netrc, "-o",
                                   setup.output, url};
  if (const char* proxy = std::getenv("VI_BENCH_PROXY")) {
    args.insert(args.end(), {"-p", "-x", std::string("http://") + proxy, "-K",
                             std::getenv("VI_BENCH_CURL_CONFIG")});
  }
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  const auto start = Clock::now();
  pid_t child;
  if (posix_spawnp(&child, "curl", nullptr, nullptr, argv.data(), environ) != 0) {
    Fail(u"cannot start curl");
  }
  int status = 0;
  waitpid(child, &status, 0);
  const double seconds = Seconds(Clock::now() - start);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) Fail(u"curl failed");
  return seconds;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

off_t SizeOf(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 ? info.st_size : -1;
}

int Run(int argc, char** argv) {
  const char* password = std::getenv("VI_BENCH_PASSWORD");
  if (argc != 7 || password == nullptr) {
    std::fprintf(stderr,
                 "usage: VI_BENCH_PASSWORD=... %s PORT USER REMOTE_PATH OUTPUT NETRC RUNS\n",
                 argv[0]);
    return 2;
  }
  const Setup setup{
      static_cast<std::uint16_t>(std::atoi(argv[1])), argv[2], argv[3], argv[4], argv[5], password};
  const int runs = std::max(1, std::atoi(argv[6]));
  auto system = MakeSystemNetwork();
  const char* proxy = std::getenv("VI_BENCH_PROXY");
  const auto given = [](const char* name) {
    const char* value = std::getenv(name);
    return std::string(value ? value : "");
  };
  // Without a proxy address, connections go directly.
  ProxyNetwork proxied(
      *system,
      {proxy ? proxy : "", given("VI_BENCH_PROXY_USER"), given("VI_BENCH_PROXY_PASSWORD"), {}});

  std::vector<double> ours, curl;
  off_t size = -1;
  for (int run = 1; run <= runs; ++run) {
    ours.push_back(RunOurs(setup, proxied));
    size = SizeOf(setup.output);
    const off_t oursSize = size;
    curl.push_back(RunCurl(setup));
    if (SizeOf(setup.output) != oursSize) Fail(u"the downloads differ in size");
    std::printf("run %d: ours %.1f MiB/s, curl %.1f MiB/s\n", run,
                static_cast<double>(size) / ours.back() / 1048576.0,
                static_cast<double>(size) / curl.back() / 1048576.0);
    std::fflush(stdout);
  }
  const double mib = static_cast<double>(size) / 1048576.0;
  // The process's own peak, curl's excluded: it must not grow with the file.
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("peak working set of our download: %ld KiB (%.0f MiB file)\n", usage.ru_maxrss, mib);
  std::printf("median: ours %.1f MiB/s, curl %.1f MiB/s (%.0f MiB, %d runs each)\n",
              mib / Median(ours), mib / Median(curl), mib, runs);
  std::printf("throughput ratio ours/curl: %.2f\n", Median(curl) / Median(ours));
  return 0;
}

}  // namespace
}  // namespace vi

int main(int argc, char** argv) { return vi::Run(argc, argv); }
