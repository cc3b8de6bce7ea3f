// Where Windows starts the program. The C runtime's own start is left out: it sets up what this
// program never uses (the argument vector, floating-point exceptions, console modes, a handler of
// its own for unhandled faults, relocations of imported data) and costs about 8 KB. The C
// library itself needs no start of its own: it is the system's msvcrt.dll, which sets itself up
// when it is loaded.

#include <windows.h>

extern "C" void __main();  // the program's static initializers, in their order

namespace {

// What follows the program's name on its command line, as WinMain is given it.
wchar_t* ArgumentsOf(wchar_t* line) {
  bool quoted = false;
  for (; *line != L'\0' && (quoted || (*line != L' ' && *line != L'\t')); ++line) {
    if (*line == L'"') quoted = !quoted;
  }
  while (*line == L' ' || *line == L'\t') ++line;
  return line;
}

}  // namespace

extern "C" [[noreturn]] void WINAPI ProgramEntry() {
  __main();
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  GetStartupInfoW(&startup);
  const int show =
      (startup.dwFlags & STARTF_USESHOWWINDOW) != 0 ? startup.wShowWindow : SW_SHOWDEFAULT;
  ExitProcess(static_cast<UINT>(
      wWinMain(GetModuleHandleW(nullptr), nullptr, ArgumentsOf(GetCommandLineW()), show)));
}

// Static objects are not destroyed at the end: the process ends with ExitProcess, and all they
// hold is memory, which ends with it.
extern "C" int atexit(void (*)()) { return 0; }
