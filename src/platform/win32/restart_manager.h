#pragma once
// Which programs hold a file open, as the system's Restart Manager tells it.

#include <string>
#include <vector>

namespace vi {

// Their display names; empty when none is known or the Restart Manager is not available.
std::vector<std::u16string> ProgramsHoldingFile(const std::u16string& path);

}  // namespace vi
