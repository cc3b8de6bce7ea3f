/*
 * Starts the installer as a child process and owns its handles until the object is destroyed. The
 * constructor passes on the test's own environment with some variables replaced, and the waiting
 * methods then look for the window by process id. WaitForWindow remembers the window it finds,
 * which lets the destructor ask it to close; without a window, or when closing takes too long, the
 * process is terminated.
 */
#include "ui/installer_process.h"

#include <stdexcept>
#include <vector>

#include "app/installer/control_ids.h"
#include "ui/process_windows.h"
#include "ui/window_driver.h"

namespace vi::ui {
namespace {

// The current environment with the given variables set, as a block for CreateProcessW.
std::vector<wchar_t> EnvironmentBlock(const std::map<std::wstring, std::wstring>& overrides) {
  std::map<std::wstring, std::wstring> variables;
  wchar_t* strings = GetEnvironmentStringsW();
  // The strings lie one after another, each ended by a null, and an empty string ends the block.
  for (const wchar_t* entry = strings; *entry != L'\0'; entry += wcslen(entry) + 1) {
    const std::wstring text(entry);
    // Searching from index 1 splits "=C:=C:\work" into the name "=C:" and the value "C:\work".
    const std::size_t equals = text.find(L'=', 1);  // names of drive variables begin with "="
    if (equals != std::wstring::npos) variables[text.substr(0, equals)] = text.substr(equals + 1);
  }
  FreeEnvironmentStringsW(strings);
  // Names are compared exactly here, so an override must be spelled in the same case as the
  // variable it replaces.
  for (const auto& [name, value] : overrides) variables[name] = value;
  std::vector<wchar_t> block;
  for (const auto& [name, value] : variables) {
    const std::wstring entry = name + L"=" + value;
    block.insert(block.end(), entry.begin(), entry.end());
    block.push_back(L'\0');
  }
  block.push_back(L'\0');
  return block;
}

}  // namespace

InstallerProcess::InstallerProcess(const std::wstring& program,
                                   const std::wstring& currentDirectory,
                                   const std::map<std::wstring, std::wstring>& environment,
                                   const std::wstring& arguments) {
  std::vector<wchar_t> block = EnvironmentBlock(environment);
  // CreateProcessW may write into this buffer, so it has to be a modifiable string. The quotes
  // keep a path with spaces together as one argument.
  std::wstring commandLine = L"\"" + program + L"\" " + arguments;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE,
                      CREATE_UNICODE_ENVIRONMENT, block.data(), currentDirectory.c_str(), &startup,
                      &info_)) {
    // The destructor does not run after this throw, and there are no handles to close yet.
    throw std::runtime_error("cannot start the installer");
  }
}

InstallerProcess::~InstallerProcess() {
  // Posted, not sent, so a window that hangs cannot block the test here.
  if (window_ != nullptr && !HasExited(0)) PostMessageW(window_, WM_CLOSE, 0, 0);
  if (!HasExited(5000)) {
    TerminateProcess(info_.hProcess, 1);
    WaitForSingleObject(info_.hProcess, 5000);
  }
  CloseHandle(info_.hThread);
  CloseHandle(info_.hProcess);
}

HWND InstallerProcess::WaitForWindow(DWORD milliseconds) {
  const ULONGLONG deadline = GetTickCount64() + milliseconds;
  // The deadline is taken before this wait, so both share the given time. The loop still looks
  // once when the wait has used all of it.
  WaitForInputIdle(info_.hProcess, milliseconds);
  do {
    const HWND found = FindProcessWindow(info_.dwProcessId, ids::kInstallFormClass);
    if (found != nullptr) return window_ = found;
    Sleep(50);
  } while (GetTickCount64() < deadline && !HasExited(0));
  return nullptr;
}

HWND InstallerProcess::WaitForActivatedWindow() {
  const HWND window = WaitForWindow(30000);
  if (window == nullptr) return nullptr;
  // The window exists before its list is filled, so a first line in the list is the sign that
  // activation has been handled.
  const bool listed = WaitUntil([&] { return !ListLines(GetDlgItem(window, ids::kLbox)).empty(); });
  return listed ? window : nullptr;
}

void InstallerProcess::Kill() {
  TerminateProcess(info_.hProcess, 9);
  WaitForSingleObject(info_.hProcess, 10000);
}

bool InstallerProcess::HasExited(DWORD milliseconds) const {
  return WaitForSingleObject(info_.hProcess, milliseconds) == WAIT_OBJECT_0;
}

std::optional<DWORD> InstallerProcess::ExitCode(DWORD milliseconds) const {
  DWORD code = 0;
  // The exit is checked first because GetExitCodeProcess also succeeds for a running process and
  // then reports STILL_ACTIVE.
  if (!HasExited(milliseconds) || !GetExitCodeProcess(info_.hProcess, &code)) return std::nullopt;
  return code;
}

std::wstring ProgramBesideThisOne(const wchar_t* name) {
  wchar_t path[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder(path, length);
  // Keeps the final backslash: "C:\out\tests.exe" becomes "C:\out\".
  folder.resize(folder.find_last_of(L'\\') + 1);
  return folder + name;
}

}  // namespace vi::ui
