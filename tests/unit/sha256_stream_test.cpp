// The system's SHA-256 as the installer feeds it: in pieces of any size, across the blocks that
// the Windows stream hands to its hashing thread (1 MiB each, in a ring of 8), around that ring
// more than once, and abandoned half-way.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/trust/crypto.h"
#include "platform/system_crypto.h"
#include "unit/support/results.h"

namespace vi {
namespace {

// Bytes that never repeat a block: a block hashed twice or out of turn changes the digest.
std::string Pattern(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) {
    bytes[i] = static_cast<char>((static_cast<std::uint32_t>(i) * 2654435761u) >> 24);
  }
  return bytes;
}

TEST(Sha256Stream, GivesTheDigestOfEveryByteWhateverThePieces) {
  struct Case {
    std::size_t size;
    std::size_t piece;
    const char* digest;
  };
  const Case cases[] = {
      {0, 1, "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {1000, 1000, "1fc5d253afbcfa513e578376426755539827de93ebb93944a6966de00daa8c2b"},
      {262144, 262144, "8287a533e723abc6785acf18b37bebc4e4f64ed98dcd5106406f3ac662c1c4db"},
      {262145, 262144, "49cfcbd8c3e3d52e86ac9c6b689d338d44cba2073a8b413cc7e3bca1deee419a"},
      {262145, 1, "49cfcbd8c3e3d52e86ac9c6b689d338d44cba2073a8b413cc7e3bca1deee419a"},
      {1048579, 100000, "3de860c265021ff87dbd2de70e9f46e9cb47eab152e75e1130f2c5a0a170719c"},
      {716800, 716800, "c59949c030a4d7693af073153681b31012f40a5aa7a770aa5bc1c96aaa851544"},
      {1048576, 262144, "ca6073392ee71dbd1a2d356c3caa233f8f828ae17f8f8ba8570ee3491be128ab"},
      {1048577, 1, "dcb817e18265785736568cf5c70d34a3dbb83af4b943e2af23eb3aa28c4c2eaf"},
      {8388608, 262144, "b3773b942d6b4ae262c3eb4f33d9edfaae9dffcb28b9f1e8d3fcce6bd5a1eac3"},
      {8388609, 1048576, "2b0bf622dfe4ab465e2bb5234e086a38f4ee309170a30da73f1fb08cfaac4b49"},
      {20971523, 262144, "d4ed8492c7af0ac5be0e83f8d2b9b552666ec6c365371341416b89786e2d8598"},
      {20971523, 3000001, "d4ed8492c7af0ac5be0e83f8d2b9b552666ec6c365371341416b89786e2d8598"},
  };
  const auto crypto = ValueOf(CreateSystemCrypto());
  for (const Case& c : cases) {
    const std::string bytes = Pattern(c.size);
    const auto stream = ValueOf(crypto->StartSha256());
    for (std::size_t done = 0; done < bytes.size(); done += c.piece) {
      std::string piece = bytes.substr(done, c.piece);
      stream->Add(piece.data(), piece.size());
      std::fill(piece.begin(), piece.end(), 'x');  // the caller's buffer is used again at once
    }
    EXPECT_EQ(HexOf(stream->Finish()), c.digest) << c.size << " bytes in pieces of " << c.piece;
  }
}

TEST(Sha256Stream, CanBeAbandonedHalfWay) {
  const auto crypto = ValueOf(CreateSystemCrypto());
  const std::string bytes = Pattern(20971523);
  // Less than a block, some blocks, and the ring full with more waiting.
  for (std::size_t size : {std::size_t{1000}, std::size_t{3145728}, bytes.size()}) {
    auto stream = ValueOf(crypto->StartSha256());
    stream->Add(bytes.data(), size);
    stream.reset();  // a transfer that broke off: no digest is asked for
  }
  const auto stream = ValueOf(crypto->StartSha256());
  stream->Add(bytes.data(), bytes.size());
  EXPECT_EQ(HexOf(stream->Finish()),
            "d4ed8492c7af0ac5be0e83f8d2b9b552666ec6c365371341416b89786e2d8598");
}

// The staging file flushes as it goes only beside a digest on a thread of its own.
TEST(Sha256Stream, RunsBesideTheCallerOnWindowsOnly) {
  const auto stream = ValueOf(ValueOf(CreateSystemCrypto())->StartSha256());
#ifdef _WIN32
  EXPECT_TRUE(stream->Concurrent());
#else
  EXPECT_FALSE(stream->Concurrent());
#endif
}

}  // namespace
}  // namespace vi
