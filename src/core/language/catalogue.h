#pragma once
// Every text of the program that depends on the interface language, looked up by its name.
// Texts that read the same in every language (the log's run lines, the error messages of the
// FTP client and the file system, which are German everywhere) are not here.

#include <string_view>

#include "core/language/language.h"

namespace vi {

enum class Text {
  // The installer window.
  WhereTo,      // Label0
  DesktopIcon,  // desktopCb
  StopMessage,  // shown when a run ends without success
  // Closing the window during a run.
  StopRunQuestion,
  RunStoppedLine,
  // The question before anything changes: the product still runs somewhere. The question line
  // is the lead, the verb phrase in bold and the rest; the hint is the answer's meaning.
  ActiveLead,
  ActiveVerb,
  ActiveRest,
  ActiveHint,
  // The question while an installed file is held by another program.
  InUseCaption,
  InUse,    // after the file's name
  InUseBy,  // before the first program that holds it
  InUseHint,
  // The log line of a file tried again.
  Retry,
  ConnectionLost,
  TimedOut,
  ServerReply,  // followed by the reply code
  NextServer,   // followed by the server's address
  // Before a run: what an interrupted installation left was put in order; the folder's path
  // leaves no room for the installation's names.
  InterruptedPutBack,
  InterruptedCompleted,
  FolderTooLong,
  // Why the server's release is refused; "%" stands for the names and versions that follow.
  ListWithoutHeader,
  ListForeign,
  ListExpired,
  ListOlder,
  // The uninstaller's window: its button, its box for the settings, and the line naming what
  // it removes (the lead, the version, the link, the folder).
  UninstallCaption,
  RemoveSettings,
  RemovalLead,
  RemovalFrom,
  // Why the session may not end now.
  ReplacingFiles,
  // The installer window's names for screen readers, and the progress of a run: "connecting to
  // <host>…", then "12.4 of 40.0 MB", the speed and the time left.
  BrowseName,
  LogName,
  ConnectingTo,
  BytesOf,
  Megabytes,
  KilobytesPerSecond,
  TimeLeft,
  // The question for the proxy's credentials: its caption, the two fields' labels and the
  // button that declines.
  ProxyLogin,
  ProxyUser,
  ProxyPassword,
  CancelCaption,
  // The ask dialog's No button.
  NoCaption,
  // The command line's help and the start of its message about a bad switch.
  CommandLineHelp,
  RejectedSwitch,
};

// The text in the language, which ends with a NUL; any value outside the three reads as English.
std::u16string_view TextOf(Language language, Text text);

}  // namespace vi
