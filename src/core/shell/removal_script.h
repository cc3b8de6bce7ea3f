#pragma once
// After the terms of use are accepted, "c:\temp" is made sure of and a removal script is written
// there. The script is fixed text: nothing from outside ever goes into it.

#include <string_view>

#include "core/fs/file_system.h"
#include "core/ui/list_box.h"
#include "core/ui/modal_result.h"

namespace vi {

inline constexpr std::u16string_view kRemovalFolder = u"c:\\temp";
inline constexpr std::u16string_view kRemovalScriptFile = u"c:\\temp\\remove.bat";

// Seven lines joined by CR LF; the last, "rmdir /S /Q ", names no folder.
inline constexpr std::u16string_view kRemovalScript =
    u"@echo off\r\n"
    u"echo bye bye\r\n"
    u"echo (can not remove icons)\r\n"
    u"pause\r\n"
    u"cd..\r\n"
    u"cd..\r\n"
    u"rmdir /S /Q ";

// Acts on the terms dialog's answer: on OK creates kRemovalFolder (its outcome logged in
// `list`) and, when it is there, writes the script into it; a failed write goes unreported.
// True when the terms were accepted.
bool AcceptTermsAndWriteRemover(ModalAnswer answer, ListBox& list, FileSystem& files);

// The message that tells the user the outcome: "angenommen" or "abgelehnt" in every language.
std::u16string_view TermsOutcomeText(bool accepted);

}  // namespace vi
