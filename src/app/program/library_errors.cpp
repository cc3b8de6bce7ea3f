// The standard library reports a misused container (a position past the end, a length past the
// maximum) through these functions. Its own versions throw std::logic_error and its kin, whose
// reference-counted message strings bring about 55 KB of the library into the program; these
// throw an exception with the same message held in place. The error box shows what() either way.
// Should the program call one that is missing here, the library's set comes back and the link
// fails with a duplicate definition.

#include <cstdarg>
#include <cstddef>
#include <exception>
#include <new>

namespace {

class LibraryError final : public std::exception {
 public:
  explicit LibraryError(const char* message) noexcept { Append(message); }

  // Formats as the library does: its formats hold only %s and %zu.
  LibraryError(const char* format, std::va_list arguments) noexcept {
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
  }

  const char* what() const noexcept override { return text_; }

 private:
  void Append(char c) noexcept {
    if (length_ + 1 < sizeof text_) text_[length_++] = c;
  }
  void Append(const char* text) noexcept {
    while (*text != '\0') Append(*text++);
  }
  void AppendNumber(std::size_t number) noexcept {
    char digits[24];
    std::size_t count = 0;
    do {
      digits[count++] = static_cast<char>('0' + number % 10);
      number /= 10;
    } while (number != 0);
    while (count != 0) Append(digits[--count]);
  }

  char text_[256] = {};
  std::size_t length_ = 0;
};

}  // namespace

namespace std {

void __throw_bad_alloc() { throw bad_alloc(); }

void __throw_bad_array_new_length() { throw bad_array_new_length(); }

void __throw_logic_error(const char* message) { throw LibraryError(message); }

void __throw_length_error(const char* message) { throw LibraryError(message); }

void __throw_out_of_range_fmt(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  const LibraryError error(format, arguments);
  va_end(arguments);
  throw error;
}

}  // namespace std
