#pragma once
// A fresh folder on the real disk for one test, removed with everything in it afterwards.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "core/fs/file_system.h"
#include "core/text/convert.h"

namespace vi {

// The installer's form of a native path.
inline Path InstallerPath(const std::filesystem::path& native) {
#ifdef _WIN32
  const std::wstring wide = native.wstring();
  return Path(wide.begin(), wide.end());
#else
  return Utf8ToUtf16(native.string());
#endif
}

class ScratchFolder {
 public:
  ScratchFolder() {
    static std::atomic<int> counter{0};
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    root_ = std::filesystem::temp_directory_path() /
            ("vi-test-" + std::to_string(stamp) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(root_);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  ~ScratchFolder() {
    std::error_code ignored;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root_, ignored)) {
      std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_write,
                                   std::filesystem::perm_options::add, ignored);
    }
    std::filesystem::remove_all(root_, ignored);
  }

  const std::filesystem::path& native() const { return root_; }
  std::filesystem::path native(const std::string& name) const { return root_ / name; }
  // The folder without a trailing backslash.
  Path path() const { return InstallerPath(root_); }
  // A file in the folder, in the installer's form.
  Path path(std::u16string_view name) const { return path() + u"\\" + std::u16string(name); }

  void Write(const std::string& name, const std::string& content) const {
    std::ofstream out(native(name), std::ios::binary);
    out << content;
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(native(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  bool Has(const std::string& name) const { return std::filesystem::exists(native(name)); }
  // The names in the folder, sorted.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(root_)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  // Every file's name and bytes, to compare a folder before and after.
  std::map<std::string, std::string> Contents() const {
    std::map<std::string, std::string> contents;
    for (const std::string& name : Names()) contents[name] = Read(name);
    return contents;
  }

 private:
  std::filesystem::path root_;
};

}  // namespace vi
