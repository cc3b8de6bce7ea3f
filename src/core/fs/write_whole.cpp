#include "core/fs/write_whole.h"
#include "core/text/convert.h"

namespace vi {

Status WriteWhole(File& file, std::string_view bytes) {
  const Result<std::size_t> written = file.Write(bytes.data(), bytes.size());
  if (!written) return written.error();
  if (*written != bytes.size()) {
    return InstallerError("Auf dem Datenträger ist nicht genügend Speicherplatz."_w);
  }
  return {};
}

}  // namespace vi
