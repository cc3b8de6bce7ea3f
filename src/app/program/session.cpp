#include "app/program/session.h"

#include "app/program/environment.h"
#include "app/program/settings_source.h"
#include "core/text/convert.h"

namespace vi {
namespace {

Session* current = nullptr;

constexpr char16_t kVersion[] = u"" VI_VERSION;

}  // namespace

Session::Session(CommandLine options, std::u16string_view commandLine, FileSystem& files)
    : options_(std::move(options)), log_(files) {
  current = this;
  if (options_.proxyPassword) log_.Conceal(*options_.proxyPassword);
  log_.Write(std::u16string(kLogHeading) + kVersion + u", " +
             Decimal(static_cast<std::int64_t>(sizeof(void*) * 8)) + u"-bit");
  log_.Write("Command line: "_w + std::u16string(commandLine));
}

Session::~Session() { current = nullptr; }

Session* Session::Current() { return current; }

void Session::OpenLog() {
  log_.Open(options_.logFile ? FullPath(*options_.logFile) : DefaultLogPath(TemporaryFolder()));
}

Result<InstallerSettings> Session::LoadSettings(FileSystem& files) {
  const Path beside = SettingsFileBesideProgram();
  log_.Write(files.Exists(beside) ? u"Settings: " + beside : "Settings: built into the program"_w);
  Result<InstallerSettings> settings = LoadInstallerSettings(files);
  if (settings) {
    log_.Conceal(Utf8ToUtf16(settings->server.password));
    log_.Conceal(Utf8ToUtf16(settings->proxy.password));
  } else {
    exitCode_ = ExitCode::BadCommandLineOrSettings;
  }
  return settings;
}

int Session::Finish() {
  const int code = static_cast<int>(exitCode_);
  log_.Write(u"Outcome: " + Utf8ToUtf16(ExitCodeMeaning(exitCode_)) + " (exit code "_w +
             Decimal(code) + u")");
  return code;
}

}  // namespace vi
