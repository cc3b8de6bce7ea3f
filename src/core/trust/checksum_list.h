#pragma once
// The vendor's list of the release's files and their SHA-256 digests, in the form `sha256sum`
// writes: per line 64 hex digits, a blank, a blank or "*", the file name.

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/error.h"
#include "core/trust/crypto.h"

namespace vi {

// A file name (UTF-8, as listed) and its digest.
using ChecksumEntry = std::pair<std::string, Sha256Digest>;
// The entries sorted by name, each name once.
using ChecksumList = std::vector<ChecksumEntry>;

// The largest list accepted; a release lists a handful of files.
inline constexpr std::size_t kMaxChecksumList = 64 * 1024;
// The longest line accepted, without its line end.
inline constexpr std::size_t kMaxChecksumLine = 64 + 2 + 255;

// The entries of a list: LF or CRLF line ends, blank lines and the lines beginning with "#"
// before the first entry skipped, hex digits in either case.
// Fails naming the first fault: a list over kMaxChecksumList, a line that is too long or not of
// the form above, a name with a control character, a name listed twice, or no entry at all.
Result<ChecksumList> ParseChecksumList(std::string_view text);

// The digest listed for the name; null when the name is not listed.
const Sha256Digest* ListedDigest(const ChecksumList& list, std::string_view name);

}  // namespace vi
