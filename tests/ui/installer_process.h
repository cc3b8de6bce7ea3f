#pragma once
// The real installer program started for a test, with a chosen current directory, extra
// environment variables and arguments, and closed (or, when it does not close, ended) when the
// test ends.

#include <windows.h>

#include <map>
#include <optional>
#include <string>

namespace vi::ui {

class InstallerProcess {
 public:
  InstallerProcess(const std::wstring& program, const std::wstring& currentDirectory,
                   const std::map<std::wstring, std::wstring>& environment,
                   const std::wstring& arguments = L"");
  ~InstallerProcess();
  InstallerProcess(const InstallerProcess&) = delete;
  InstallerProcess& operator=(const InstallerProcess&) = delete;

  // The visible installer window of this process, waited for at most `milliseconds`; null when
  // none came.
  HWND WaitForWindow(DWORD milliseconds);
  // The installer window once its first activation has filled the folder list; null when the
  // window or the list did not come in time.
  HWND WaitForActivatedWindow();
  DWORD ProcessId() const { return info_.dwProcessId; }
  bool HasExited(DWORD milliseconds) const;
  // Ends the process at once, as the task manager does, and waits until it has ended.
  void Kill();
  // The exit code once the process has ended, waited for at most `milliseconds`.
  std::optional<DWORD> ExitCode(DWORD milliseconds) const;

 private:
  PROCESS_INFORMATION info_{};
  HWND window_{};
};

// The program file beside the running test program.
std::wstring ProgramBesideThisOne(const wchar_t* name);

}  // namespace vi::ui
