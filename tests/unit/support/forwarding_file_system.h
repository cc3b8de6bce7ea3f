#pragma once
// A file system that passes every call to another one; tests override the calls they bend.

#include "core/fs/file_system.h"

namespace vi {

class ForwardingFileSystem : public FileSystem {
 public:
  explicit ForwardingFileSystem(FileSystem& inner) : inner_(inner) {}

  std::unique_ptr<File> OpenExisting(const Path& path) override {
    return inner_.OpenExisting(path);
  }
  std::unique_ptr<File> OpenUnwritable(const Path& path) override {
    return inner_.OpenUnwritable(path);
  }
  Result<std::unique_ptr<File>> Create(const Path& path) override { return inner_.Create(path); }
  Result<std::unique_ptr<File>> CreateNew(const Path& path) override {
    return inner_.CreateNew(path);
  }
  ReadResult ReadAtMost(const Path& path, std::size_t limit, std::string& content) override {
    return inner_.ReadAtMost(path, limit, content);
  }
  bool Exists(const Path& path) override { return inner_.Exists(path); }
  std::optional<FileStamp> StampOf(const Path& path) override { return inner_.StampOf(path); }
  bool IsDirectory(const Path& path) override { return inner_.IsDirectory(path); }
  bool Remove(const Path& path) override { return inner_.Remove(path); }
  Status Replace(const Path& from, const Path& to) override { return inner_.Replace(from, to); }
  bool CanReplace(const Path& path) override { return inner_.CanReplace(path); }
  std::vector<std::u16string> ProgramsUsing(const Path& path) override {
    return inner_.ProgramsUsing(path);
  }
  std::vector<std::u16string> FileNames(const Path& folder) override {
    return inner_.FileNames(folder);
  }
  DirectoryResult MakeDirectory(const Path& path) override { return inner_.MakeDirectory(path); }
  std::string InAnsiCodePage(std::u16string_view text) override {
    return inner_.InAnsiCodePage(text);
  }
  bool CopyModificationTime(const Path& from, const Path& to) override {
    return inner_.CopyModificationTime(from, to);
  }
  LocalTime Now() override { return inner_.Now(); }
  LocalTime UtcNow() override { return inner_.UtcNow(); }
  std::optional<std::int64_t> FreeBytes(const Path& root) override {
    return inner_.FreeBytes(root);
  }

 private:
  // Not owned: the wrapped file system must outlive this object.
  FileSystem& inner_;
};

}  // namespace vi
