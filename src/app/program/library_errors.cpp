// The standard library reports a misused container (a position past the end, a length past the
// maximum) and exhausted memory through these functions. The program is built without
// exceptions, so each of them ends the program: a German message in the error box (unless
// nobody is at the screen), then the exit code of a failed run. A misuse names the library's own
// account of it in brackets. Nothing on this path allocates,
// since memory may be what ran out. Should the program call one that is missing here, the
// library's own set comes back and the link fails with a duplicate definition.

#include <windows.h>

#include <cstdarg>
#include <cstddef>
#include <cstdlib>
#include <new>

#include "app/program/session.h"
#include "core/session/exit_code.h"

namespace {

constexpr char kOutOfMemory[] = "Der Arbeitsspeicher reicht nicht aus.";
constexpr char kMisuse[] = "Interner Programmfehler (";

// A short text built in place.
class FixedText {
 public:
  explicit FixedText(const char* text) { Append(text); }

  // The lead for a misuse, then the library's account in brackets, formatted as the library
  // does: its formats hold only %s and %zu.
  FixedText(const char* format, std::va_list arguments) {
    Append(kMisuse);
    for (const char* at = format; *at != '\0'; ++at) {
      if (at[0] == '%' && at[1] == 's') {
        Append(va_arg(arguments, const char*));
        at += 1;
      } else if (at[0] == '%' && at[1] == 'z' && at[2] == 'u') {
        AppendNumber(va_arg(arguments, std::size_t));
        at += 2;
      } else {
        Append(*at);
      }
    }
    Append(')');
  }

  // The text as the error box shows a message: with a full stop after a letter or a digit.
  const wchar_t* ForErrorBox() {
    if (length_ > 0 && text_[length_ - 1] > L'.') Append('.');
    return text_;
  }

 private:
  void Append(char c) {
    if (length_ + 1 < sizeof text_ / sizeof text_[0])
      text_[length_++] = static_cast<unsigned char>(c);
  }
  void Append(const char* text) {
    while (*text != '\0') Append(*text++);
  }
  void AppendNumber(std::size_t number) {
    char digits[24];
    std::size_t count = 0;
    do {
      digits[count++] = static_cast<char>('0' + number % 10);
      number /= 10;
    } while (number != 0);
    while (count != 0) Append(digits[--count]);
  }

  wchar_t text_[256] = {};
  std::size_t length_ = 0;
};

[[noreturn]] void EndWithLibraryError(FixedText message) {
  const vi::Session* session = vi::Session::Current();
  if (session == nullptr || !session->Unattended()) {
    // The application title: the program file's name up to its first dot.
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    wchar_t* title = path;
    for (wchar_t* at = path; *at != L'\0'; ++at) {
      if (*at == L'\\' || *at == L'/') title = at + 1;
    }
    for (wchar_t* at = title; *at != L'\0'; ++at) {
      if (*at == L'.') *at = L'\0';
    }
    MessageBoxW(GetActiveWindow(), message.ForErrorBox(), title, MB_ICONERROR | MB_OK);
  }
  ExitProcess(static_cast<UINT>(vi::ExitCode::Failed));
}

}  // namespace

namespace std {

void __throw_bad_alloc() { EndWithLibraryError(FixedText(kOutOfMemory)); }

void __throw_bad_array_new_length() { EndWithLibraryError(FixedText(kOutOfMemory)); }

void __throw_logic_error(const char* message) { __throw_out_of_range_fmt("%s", message); }

void __throw_length_error(const char* message) { __throw_out_of_range_fmt("%s", message); }

void __throw_bad_function_call() { __throw_out_of_range_fmt("bad_function_call"); }

void __throw_out_of_range_fmt(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  FixedText message(format, arguments);
  va_end(arguments);
  EndWithLibraryError(message);
}

}  // namespace std

// Memory comes from the C library; when there is none left, the program ends as above.
void* operator new(std::size_t size) {
  if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
  std::__throw_bad_alloc();
}

void operator delete(void* block) noexcept { std::free(block); }

void operator delete(void* block, std::size_t) noexcept { std::free(block); }
