#pragma once
// What ended a modal dialog.

namespace vi {

inline constexpr int kModalOk = 1;
inline constexpr int kModalClosed = 2;  // close box, system menu or Alt+F4
inline constexpr int kModalAbort = 3;
inline constexpr int kModalNo = 7;

}  // namespace vi
