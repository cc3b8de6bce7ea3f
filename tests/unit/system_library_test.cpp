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

std::wstring ProgramFolder() {
  wchar_t path[MAX_PATH] = {};
  const std::wstring program(path, GetModuleFileNameW(nullptr, path, MAX_PATH));
  return program.substr(0, program.find_last_of(L'\\'));
}

// An installer runs from the downloads folder: from the program's start on, a library there is
// found by no load by bare name, neither the program's own nor a system library's.
TEST(SystemLibrary, IgnoresALibraryBesideTheProgram) {
  const std::wstring planted = ProgramFolder() + L"\\vi_planted.dll";
  const HMODULE beside = LoadLibraryW(planted.c_str());
  ASSERT_NE(beside, nullptr) << "the planted library should lie beside the tests";
  using Marker = int();
  EXPECT_EQ(FunctionOf<Marker>(beside, "PlantedMarker")(), 4711);
  FreeLibrary(beside);

  EXPECT_EQ(LoadLibraryW(L"vi_planted.dll"), nullptr);
  EXPECT_EQ(LoadLibraryExW(L"vi_planted.dll", nullptr, 0), nullptr);
  EXPECT_EQ(LoadSystemLibrary(L"vi_planted.dll"), nullptr);
}

// A name that system libraries load by bare name, planted beside the program.
TEST(SystemLibrary, APlantedSystemNameLoadsFromTheSystemFolder) {
  const std::wstring planted = ProgramFolder() + L"\\version.dll";
  ASSERT_TRUE(CopyFileW((ProgramFolder() + L"\\vi_planted.dll").c_str(), planted.c_str(), FALSE));
  const HMODULE library = LoadLibraryW(L"version.dll");
  const bool plantedLoaded = FunctionOf<int()>(library, "PlantedMarker") != nullptr;
  if (library != nullptr) FreeLibrary(library);
  DeleteFileW(planted.c_str());
  EXPECT_FALSE(plantedLoaded) << "the planted library was loaded";
  EXPECT_NE(library, nullptr);
}

TEST(SystemLibrary, RefusesANameTooLongForAPath) {
  EXPECT_EQ(LoadSystemLibrary(std::wstring(MAX_PATH, L'a').c_str()), nullptr);
}

}  // namespace
}  // namespace vi

#endif
