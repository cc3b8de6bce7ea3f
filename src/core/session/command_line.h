#pragma once
// The switches that let a script install without anyone at the screen.

#include <optional>
#include <string>
#include <string_view>

#include "core/language/language.h"

namespace vi {

enum class DisplayMode {
  Window,      // the window waits for the user
  Silent,      // the window shows the run, which starts at once and asks nothing
  VerySilent,  // no window at all
};

struct CommandLine {
  DisplayMode display = DisplayMode::Window;
  std::optional<std::u16string> folder;   // /DIR=
  std::optional<Language> language;       // /LANG=de|fr|en
  bool noIcons = false;                   // /NOICONS
  bool noRun = false;                     // /NORUN
  bool uninstall = false;                 // /UNINSTALL: remove the product from this folder
  bool removeConfig = false;              // /REMOVECONFIG: with it, the user's settings too
  std::optional<std::u16string> logFile;  // /LOG=
  bool help = false;                      // /? or /HELP
  // /PROXY=host[:port] or DIRECT, with /PROXYUSER= and /PROXYPASSWORD=.
  std::optional<std::u16string> proxy, proxyUser, proxyPassword;
  // The first switch, as written, that is unknown or lacks a usable value; an empty argument
  // reads "".
  std::optional<std::u16string> rejected;

  bool Unattended() const { return display != DisplayMode::Window; }
  friend bool operator==(const CommandLine&, const CommandLine&) = default;
};

// Reads the arguments that follow the program's name. Switches begin with "/" or "-" and are
// case-insensitive, as are the language values; blanks outside double quotes separate them, and
// a value follows "=", quoted in whole or in part (the quotes are dropped). A switch given twice
// counts with its last value; the quieter of /SILENT and /VERYSILENT wins.
CommandLine ParseCommandLine(std::u16string_view arguments);

}  // namespace vi
