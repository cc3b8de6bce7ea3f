#pragma once
// The real installer program started for a test, with a chosen current directory and extra
// environment variables, and closed (or, when it does not close, ended) when the test ends.

#include <windows.h>

#include <map>
#include <string>

namespace vi::ui {

class InstallerProcess {
 public:
  InstallerProcess(const std::wstring& program, const std::wstring& currentDirectory,
                   const std::map<std::wstring, std::wstring>& environment);
  ~InstallerProcess();
  InstallerProcess(const InstallerProcess&) = delete;
  InstallerProcess& operator=(const InstallerProcess&) = delete;

  // The visible installer window of this process, waited for at most `milliseconds`; null when
  // none came.
  HWND WaitForWindow(DWORD milliseconds);
  DWORD ProcessId() const { return info_.dwProcessId; }
  bool HasExited(DWORD milliseconds) const;

 private:
  PROCESS_INFORMATION info_{};
  HWND window_{};
};

// The program file beside the running test program.
std::wstring ProgramBesideThisOne(const wchar_t* name);

}  // namespace vi::ui
