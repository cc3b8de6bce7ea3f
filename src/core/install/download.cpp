/*
 * Receives a file under a temporary name, checks its digest and only then moves it over the
 * destination. DownloadInto lets FileSink write the bytes, while PartialFile owns the temporary
 * path and removes it on every exit before the move has succeeded.
 */
#include "core/install/download.h"

#include <memory>

#include "core/error.h"
#include "core/text/convert.h"

namespace vi {
namespace {

class FileSink : public ByteSink {
 public:
  // file_ is created from files_ and path_, so it must stay declared after them.
  FileSink(FileSystem& files, Path path)
      : files_(files), path_(std::move(path)), file_(files_.Create(path_)) {}
  void Write(const char* data, std::size_t size) override {
    if (file_->Write(data, size) != size) {
      throw InstallerError(u"Auf dem Datenträger ist nicht genügend Speicherplatz.");
    }
  }
  void Rewind() override {
    // The old file is closed first, so the path is not still held open when it is created again.
    file_.reset();
    file_ = files_.Create(path_);
  }

 private:
  FileSystem& files_;
  const Path path_;
  std::unique_ptr<File> file_;
};

// Removes the temporary file when it was not put in place.
class PartialFile {
 public:
  PartialFile(FileSystem& files, Path path) : files_(files), path_(std::move(path)) {}
  PartialFile(const PartialFile&) = delete;
  PartialFile& operator=(const PartialFile&) = delete;
  ~PartialFile() {
    if (!placed_) files_.Remove(path_);
  }
  const Path& path() const { return path_; }
  void MoveTo(const Path& destination) {
    files_.Replace(path_, destination);
    // Set only after Replace has returned; if that throws, the destructor still removes the
    // temporary file.
    placed_ = true;
  }

 private:
  FileSystem& files_;
  Path path_;
  bool placed_ = false;
};

void RequireMatchingDigest(DownloadContext& context, const Path& file, std::u16string_view name) {
  switch (CheckDigest(context.settings, context.digest, file, name)) {
    case DigestCheck::Match:
    // A file without a digest in the settings is accepted unchecked.
    case DigestCheck::NotGiven:
      return;
    case DigestCheck::Unreadable:
      throw InstallerError(u"Die Prüfsumme der Datei kann nicht berechnet werden.");
    case DigestCheck::Mismatch:
      throw InstallerError(u"Die Prüfsumme der Datei stimmt nicht.");
  }
}

}  // namespace

void DownloadInto(DownloadContext& context, const Path& folder, std::u16string_view name,
                  bool replace, const RemoteFiles::Progress& progress) {
  const Path destination = folder + std::u16string(name);
  // Checked before the transfer to spare a useless one, and again after it, since the destination
  // may have appeared meanwhile.
  if (!replace && context.files.Exists(destination))
    throw InstallerError(std::u16string(kTargetExists));
  PartialFile partial(context.files, destination + std::u16string(kPartialSuffix));
  {
    // The inner scope closes the file before it is read for the digest and moved.
    FileSink sink(context.files, partial.path());
    context.remote.Retrieve(u"/" + std::u16string(name), sink, progress);
  }
  RequireMatchingDigest(context, partial.path(), name);
  if (!replace && context.files.Exists(destination))
    throw InstallerError(std::u16string(kTargetExists));
  partial.MoveTo(destination);
}

}  // namespace vi
