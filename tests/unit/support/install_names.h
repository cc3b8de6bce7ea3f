#pragma once
// The files of an installation as the tests expect them, written out independently of the
// program's own list.

#include <algorithm>
#include <iterator>
#include <string>

namespace vi {

// The ten files, in the order of the run.
inline const std::string kInstallNames[] = {
    "Veltrano.exe", "libeay32.dll", "ssleay32.dll", "runArgs.txt",  "dialBook.txt",
    "paneSet.txt",  "StampSet.exe", "BlankOut.exe", "Sentinel.exe", "Sentinel_uninstall.exe"};

// The side tools: fetched only where they are missing.
inline const std::string kSideTools[] = {"StampSet.exe", "BlankOut.exe", "Sentinel.exe",
                                         "Sentinel_uninstall.exe"};

inline bool IsSideTool(const std::string& name) {
  return std::find(std::begin(kSideTools), std::end(kSideTools), name) != std::end(kSideTools);
}

}  // namespace vi
