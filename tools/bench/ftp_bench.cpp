// Downloads one file from a local FTP server with our client and with curl, in turns, and
// compares their throughput. Not a test: run it through tools/bench-ftp.sh.
//
//   ftp_bench PORT USER REMOTE_PATH OUTPUT_FILE NETRC_FILE RUNS
//
// The password comes from the environment (VI_BENCH_PASSWORD) and, for curl, the netrc file,
// so that it appears on no command line.

#include <fcntl.h>
#include <spawn.h>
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
#include "core/text/convert.h"
#include "platform/network.h"

extern char** environ;

namespace vi {
namespace {

using Clock = std::chrono::steady_clock;

class FileSink : public ByteSink {
 public:
  explicit FileSink(const std::string& path)
      : fd_(open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644)) {
    if (fd_ < 0) throw InstallerError(u"cannot create " + Utf8ToUtf16(path));
  }
  ~FileSink() override { close(fd_); }
  void Write(const char* data, std::size_t size) override {
    while (size > 0) {
      const ssize_t written = write(fd_, data, size);
      if (written <= 0) throw InstallerError(u"write failed");
      data += written;
      size -= static_cast<std::size_t>(written);
    }
  }
  void Rewind() override {
    if (lseek(fd_, 0, SEEK_SET) != 0 || ftruncate(fd_, 0) != 0) {
      throw InstallerError(u"rewind failed");
    }
  }

 private:
  int fd_;
};

struct Setup {
  std::uint16_t port;
  std::string user, remotePath, output, netrc, password;
};

double Seconds(Clock::duration duration) { return std::chrono::duration<double>(duration).count(); }

double RunOurs(const Setup& setup, Network& network) {
  const auto start = Clock::now();
  FtpClient client(network);
  client.Connect({u"127.0.0.1", setup.port, Utf8ToUtf16(setup.user), Utf8ToUtf16(setup.password)});
  client.SetBinary();
  FileSink sink(setup.output);
  client.Retrieve(Utf8ToUtf16(setup.remotePath), sink);
  client.Disconnect();
  return Seconds(Clock::now() - start);
}

double RunCurl(const Setup& setup) {
  const std::string url = "ftp://127.0.0.1:" + std::to_string(setup.port) + setup.remotePath;
  std::vector<std::string> args = {"curl",       "-sS", "--netrc-file", setup.netrc, "-o",
                                   setup.output, url};
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  const auto start = Clock::now();
  pid_t child;
  if (posix_spawnp(&child, "curl", nullptr, nullptr, argv.data(), environ) != 0) {
    throw InstallerError(u"cannot start curl");
  }
  int status = 0;
  waitpid(child, &status, 0);
  const double seconds = Seconds(Clock::now() - start);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw InstallerError(u"curl failed");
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
  auto network = MakeSystemNetwork();

  std::vector<double> ours, curl;
  off_t size = -1;
  for (int run = 1; run <= runs; ++run) {
    ours.push_back(RunOurs(setup, *network));
    size = SizeOf(setup.output);
    const off_t oursSize = size;
    curl.push_back(RunCurl(setup));
    if (SizeOf(setup.output) != oursSize) throw InstallerError(u"the downloads differ in size");
    std::printf("run %d: ours %.1f MiB/s, curl %.1f MiB/s\n", run,
                static_cast<double>(size) / ours.back() / 1048576.0,
                static_cast<double>(size) / curl.back() / 1048576.0);
    std::fflush(stdout);
  }
  const double mib = static_cast<double>(size) / 1048576.0;
  std::printf("median: ours %.1f MiB/s, curl %.1f MiB/s (%.0f MiB, %d runs each)\n",
              mib / Median(ours), mib / Median(curl), mib, runs);
  std::printf("throughput ratio ours/curl: %.2f\n", Median(curl) / Median(ours));
  return 0;
}

}  // namespace
}  // namespace vi

int main(int argc, char** argv) {
  try {
    return vi::Run(argc, argv);
  } catch (const vi::InstallerError& error) {
    std::fprintf(stderr, "%s\n", vi::Utf16ToUtf8(error.message()).c_str());
    return 1;
  }
}
