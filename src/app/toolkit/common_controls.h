#pragma once
// The common controls' declarations, which need <windows.h> before them.

#include <windows.h>
// Kept apart so that sorting the includes leaves windows.h first.
#include <commctrl.h>
