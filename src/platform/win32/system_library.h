#pragma once
// Libraries that Windows does not keep in its list of known libraries are loaded by full path
// from the system folder: a library the program imported would be looked for in the program's own
// folder first, and an installer is run from the downloads folder, where a file of the same name
// may have been downloaded too.

#include <windows.h>

namespace vi {

// The system library `fileName` ("bcrypt.dll"); null when it cannot be loaded. It stays loaded
// for the life of the process.
HMODULE LoadSystemLibrary(const wchar_t* fileName);

// The function `name` of `library` with the type `Function`; null when either is missing. Give
// the declared function's type, decltype(::BCryptHashData): it carries the calling convention,
// which a signature written out would lose in the 32-bit program.
template <typename Function>
Function* FunctionOf(HMODULE library, const char* name) {
  if (library == nullptr) return nullptr;
  // Through a function pointer without parameters, which any function pointer converts from.
  return reinterpret_cast<Function*>(reinterpret_cast<void (*)()>(GetProcAddress(library, name)));
}

// A member `name` of a table of library functions, found in the table's `library`.
#define VI_LIBRARY_FUNCTION(name) \
  decltype(&::name) name = FunctionOf<decltype(::name)>(library, #name)

}  // namespace vi
