// The standard library's default terminate handler prints the demangled type of the exception,
// which links the whole demangler (some 50 KB) into the program. Every place where Win32 calls
// into the program catches errors, so terminate can only follow a broken noexcept promise: the
// process ends at once, as it would after the library's message.

#include <cstdlib>

namespace __gnu_cxx {

void __verbose_terminate_handler() { std::abort(); }

}  // namespace __gnu_cxx
