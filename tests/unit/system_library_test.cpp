#ifdef _WIN32

#include "platform/win32/system_library.h"

#include <gtest/gtest.h>

#include <string>

namespace vi {
namespace {

std::wstring FileOf(HMODULE module) {
  wchar_t path[MAX_PATH] = {};
  return std::wstring(path, GetModuleFileNameW(module, path, MAX_PATH));
}

std::wstring SystemFolder() {
  wchar_t path[MAX_PATH] = {};
  return std::wstring(path, GetSystemDirectoryW(path, MAX_PATH));
}

TEST(SystemLibrary, LoadsFromTheSystemFolderAndFindsItsFunctions) {
  const HMODULE library = LoadSystemLibrary(L"bcrypt.dll");
  ASSERT_NE(library, nullptr);
  EXPECT_EQ(_wcsnicmp(FileOf(library).c_str(), SystemFolder().c_str(), SystemFolder().size()), 0)
      << FileOf(library).c_str();
  EXPECT_NE(FunctionOf<int()>(library, "BCryptGenRandom"), nullptr);
  EXPECT_EQ(FunctionOf<int()>(library, "NoSuchFunction"), nullptr);
  EXPECT_EQ(FunctionOf<int()>(nullptr, "BCryptGenRandom"), nullptr);
}

// An installer runs from the downloads folder: a library of the same name there is not loaded.
TEST(SystemLibrary, IgnoresALibraryBesideTheProgram) {
  const HMODULE beside = LoadLibraryW(L"vi_planted.dll");
  ASSERT_NE(beside, nullptr) << "the planted library should lie beside the tests";
  using Marker = int();
  EXPECT_EQ(FunctionOf<Marker>(beside, "PlantedMarker")(), 4711);
  FreeLibrary(beside);

  EXPECT_EQ(LoadSystemLibrary(L"vi_planted.dll"), nullptr);
}

TEST(SystemLibrary, RefusesANameTooLongForAPath) {
  EXPECT_EQ(LoadSystemLibrary(std::wstring(MAX_PATH, L'a').c_str()), nullptr);
}

}  // namespace
}  // namespace vi

#endif
