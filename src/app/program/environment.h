#pragma once
// What the installer reads of its process and its user's settings.

#include <string>
#include <string_view>

namespace vi {

// The value of an environment variable of any length; empty when it is not set.
std::u16string ReadEnvironmentVariable(std::u16string_view name);

// The process's current directory as the system gives it (a trailing backslash only at a root).
std::u16string CurrentDirectory();

// The user's folder for temporary files, ending with a backslash.
std::u16string TemporaryFolder();

// The path made absolute against the current directory.
std::u16string FullPath(std::u16string_view path);

// The full path of the running program file.
std::u16string ProgramPath();
// The folder that holds it, ending with a backslash.
std::u16string ProgramFolder();

// The name of the user's interface language ("Deutsch (Deutschland)", "English (United States)");
// empty when the system has none.
std::u16string UiLanguageName();

}  // namespace vi
