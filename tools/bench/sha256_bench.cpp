// Times the system's SHA-256 (CNG) alone over a file held in memory, in large blocks: the
// ceiling of any download whose bytes are checked with it on this system. Not a test: run it
// through tools/bench-windows.sh.
//
//   sha256_bench FILE RUNS

#include <windows.h>
// bcrypt.h needs windows.h first
#include <bcrypt.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr std::size_t kBlockSize = std::size_t{1} << 20;

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "sha256_bench: %s failed\n", what);
  std::exit(1);
}

std::vector<char> ReadWhole(const wchar_t* path) {
  const HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  LARGE_INTEGER size{};
  if (file == INVALID_HANDLE_VALUE || !GetFileSizeEx(file, &size)) Fail("opening the file");
  std::vector<char> bytes(static_cast<std::size_t>(size.QuadPart));
  for (std::size_t done = 0; done < bytes.size();) {
    DWORD got = 0;
    const auto wanted = static_cast<DWORD>(std::min(bytes.size() - done, kBlockSize));
    if (!ReadFile(file, bytes.data() + done, wanted, &got, nullptr) || got == 0) Fail("reading");
    done += got;
  }
  CloseHandle(file);
  return bytes;
}

// Seconds for one digest of `bytes`, from the hash's creation to its result.
double TimeDigest(BCRYPT_ALG_HANDLE algorithm, std::vector<char>& bytes) {
  const auto start = std::chrono::steady_clock::now();
  BCRYPT_HASH_HANDLE hash = nullptr;
  if (BCryptCreateHash(algorithm, &hash, nullptr, 0, nullptr, 0, 0) < 0) Fail("BCryptCreateHash");
  for (std::size_t done = 0; done < bytes.size(); done += kBlockSize) {
    const auto block = static_cast<ULONG>(std::min(bytes.size() - done, kBlockSize));
    if (BCryptHashData(hash, reinterpret_cast<PUCHAR>(bytes.data() + done), block, 0) < 0)
      Fail("BCryptHashData");
  }
  UCHAR digest[32];
  if (BCryptFinishHash(hash, digest, sizeof digest, 0) < 0) Fail("BCryptFinishHash");
  BCryptDestroyHash(hash);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: sha256_bench FILE RUNS\n");
    return 2;
  }
  std::vector<char> bytes = ReadWhole(argv[1]);
  const int runs = std::max(1, _wtoi(argv[2]));
  BCRYPT_ALG_HANDLE algorithm = nullptr;
  if (BCryptOpenAlgorithmProvider(&algorithm, BCRYPT_SHA256_ALGORITHM, nullptr, 0) < 0)
    Fail("BCryptOpenAlgorithmProvider");
  std::vector<double> rates;
  for (int run = 1; run <= runs; ++run) {
    rates.push_back(static_cast<double>(bytes.size()) / TimeDigest(algorithm, bytes) / 1048576.0);
    std::printf("run %d: %.1f MiB/s\n", run, rates.back());
  }
  BCryptCloseAlgorithmProvider(algorithm, 0);
  std::sort(rates.begin(), rates.end());
  const std::size_t middle = rates.size() / 2;
  const double median = rates.size() % 2 ? rates[middle] : (rates[middle - 1] + rates[middle]) / 2;
  std::printf("windows sha-256 throughput: %.1f MiB/s (median of %d)\n", median, runs);
  return 0;
}
