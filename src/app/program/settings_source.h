#pragma once
// Where the program finds its installer settings.

#include "core/fs/file_system.h"
#include "core/install/settings.h"

namespace vi {

// VeltranoInst.ini beside the program when it exists, otherwise the settings built into the
// program. Fails naming what is missing or unusable.
Result<InstallerSettings> LoadInstallerSettings(FileSystem& files);

// VeltranoInst.ini beside the program, whether it exists or not.
Path SettingsFileBesideProgram();

}  // namespace vi
