#include "platform/win32/restart_manager.h"

#include <windows.h>
// restartmanager.h needs windows.h first
#include <restartmanager.h>

#include "platform/win32/system_library.h"

namespace vi {
namespace {

// The Restart Manager's functions, found before the program starts its threads.
struct RestartManagerFunctions {
  HMODULE library = LoadSystemLibrary(L"rstrtmgr.dll");
  VI_LIBRARY_FUNCTION(RmStartSession);
  VI_LIBRARY_FUNCTION(RmEndSession);
  VI_LIBRARY_FUNCTION(RmRegisterResources);
  VI_LIBRARY_FUNCTION(RmGetList);
};
const RestartManagerFunctions restartManager;

// One Restart Manager session, ended when it goes out of scope.
class Session {
 public:
  Session() {
    WCHAR key[CCH_RM_SESSION_KEY + 1] = {};
    started_ = restartManager.RmStartSession != nullptr &&
               restartManager.RmStartSession(&handle_, 0, key) == ERROR_SUCCESS;
  }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;
  ~Session() {
    if (started_) restartManager.RmEndSession(handle_);
  }
  explicit operator bool() const { return started_; }
  DWORD handle() const { return handle_; }

 private:
  DWORD handle_ = 0;
  bool started_ = false;
};

}  // namespace

std::vector<std::u16string> ProgramsHoldingFile(const std::u16string& path) {
  Session session;
  if (!session) return {};
  LPCWSTR files[] = {reinterpret_cast<const wchar_t*>(path.c_str())};
  if (restartManager.RmRegisterResources(session.handle(), 1, files, 0, nullptr, 0, nullptr) !=
      ERROR_SUCCESS) {
    return {};
  }
  std::vector<RM_PROCESS_INFO> processes(4);
  for (;;) {
    UINT needed = 0;
    UINT count = static_cast<UINT>(processes.size());
    DWORD reasons = 0;
    const DWORD result =
        restartManager.RmGetList(session.handle(), &needed, &count, processes.data(), &reasons);
    if (result == ERROR_MORE_DATA && needed > processes.size()) {
      processes.resize(needed);
      continue;
    }
    if (result != ERROR_SUCCESS) return {};
    std::vector<std::u16string> names;
    for (UINT i = 0; i < count; ++i) {
      const auto* name = reinterpret_cast<const char16_t*>(processes[i].strAppName);
      if (*name != u'\0') names.emplace_back(name);
    }
    return names;
  }
}

}  // namespace vi
