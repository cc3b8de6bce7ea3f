// Times programs from process start to the first paint of their main window: the window is
// visible, has no pending update region, and the program waits for input. The programs are
// started in turn, so that both see the same machine; prints each one's median and the ratio.
//
//   first_paint_timer <program> <yardstick program> [runs]

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

namespace {

struct Search {
  DWORD processId;
  HWND found;
};

BOOL CALLBACK FindVisibleWindow(HWND window, LPARAM context) {
  auto& search = *reinterpret_cast<Search*>(context);
  DWORD processId = 0;
  GetWindowThreadProcessId(window, &processId);
  if (processId != search.processId || !IsWindowVisible(window)) return TRUE;
  search.found = window;
  return FALSE;
}

double Seconds(LARGE_INTEGER from, LARGE_INTEGER to) {
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  return static_cast<double>(to.QuadPart - from.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// Seconds to the first paint, or a negative value when the program showed no window in 60 s.
double TimeToFirstPaint(const wchar_t* program) {
  std::wstring commandLine = L"\"" + std::wstring(program) + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  LARGE_INTEGER start, painted;
  QueryPerformanceCounter(&start);
  if (!CreateProcessW(program, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &process)) {
    return -1;
  }
  double seconds = -1;
  const ULONGLONG deadline = GetTickCount64() + 60000;
  WaitForInputIdle(process.hProcess, 60000);
  while (GetTickCount64() < deadline) {
    Search search{process.dwProcessId, nullptr};
    EnumWindows(&FindVisibleWindow, reinterpret_cast<LPARAM>(&search));
    if (search.found != nullptr && !GetUpdateRect(search.found, nullptr, FALSE)) {
      QueryPerformanceCounter(&painted);
      seconds = Seconds(start, painted);
      PostMessageW(search.found, WM_CLOSE, 0, 0);
      break;
    }
    Sleep(1);
  }
  if (WaitForSingleObject(process.hProcess, 10000) != WAIT_OBJECT_0) {
    TerminateProcess(process.hProcess, 1);
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return seconds;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 3) {
    std::fputs("usage: first_paint_timer <program> <yardstick program> [runs]\n", stderr);
    return 2;
  }
  const int runs = argc > 3 ? std::max(1, _wtoi(argv[3])) : 7;
  std::vector<double> program, yardstick;
  TimeToFirstPaint(argv[1]);  // both once unmeasured: file caches warm
  TimeToFirstPaint(argv[2]);
  for (int run = 0; run < runs; ++run) {
    program.push_back(TimeToFirstPaint(argv[1]));
    yardstick.push_back(TimeToFirstPaint(argv[2]));
  }
  if (*std::min_element(program.begin(), program.end()) < 0 ||
      *std::min_element(yardstick.begin(), yardstick.end()) < 0) {
    std::fputs("a program showed no window\n", stderr);
    return 1;
  }
  const double a = Median(program), b = Median(yardstick);
  std::printf("program   median %.1f ms over %d runs\n", a * 1000, runs);
  std::printf("yardstick median %.1f ms over %d runs\n", b * 1000, runs);
  std::printf("ratio %.2f\n", a / b);
  return 0;
}
