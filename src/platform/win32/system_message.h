#pragma once
// The system's own text for an error code.

#include <windows.h>

#include <string>

namespace vi {

// The text FormatMessageW gives for the code, without the trailing line break; the code in
// decimal when the system has no text for it.
std::u16string SystemMessage(DWORD code);

}  // namespace vi
