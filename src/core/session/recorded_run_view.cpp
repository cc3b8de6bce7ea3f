#include "core/session/recorded_run_view.h"

#include "core/install/active_instances.h"
#include "core/text/convert.h"

namespace vi {

RecordedRunView::RecordedRunView(RunView& window, RunLog& log, FileSystem& files,
                                 RecordingMode mode)
    : window_(window), log_(log), files_(files), mode_(mode) {}

bool RecordedRunView::ShellOpen(const Path& file, const std::u16string& parameters,
                                const Path& directory) {
  if (mode_.noRun) {
    log_.Write("Not started (/NORUN): "_w + file);
    return true;
  }
  log_.Write(u"Starting " + file);
  const bool accepted = window_.ShellOpen(file, parameters, directory);
  if (!accepted) log_.Write("The system did not start it"_w);
  return accepted;
}

bool RecordedRunView::ConfirmNoActiveInstances(Path listFile) {
  if (!mode_.unattended) return window_.ConfirmNoActiveInstances(std::move(listFile));
  std::string content;
  const std::size_t instances =
      files_.ReadAtMost(listFile, kMaxActiveInstancesList, content) == ReadResult::Ok
          ? CountTextLines(content)
          : 0;
  if (instances > 0) {
    log_.Write(listFile + u" lists " + Decimal(static_cast<std::int64_t>(instances)) +
               " active instance(s): Veltrano is in use, nothing is changed"_w);
    return false;
  }
  files_.Remove(listFile);  // an empty list goes, as after the question
  return true;
}

bool RecordedRunView::AskRetryFileInUse(std::u16string name, std::vector<std::u16string> programs) {
  if (!mode_.unattended) return window_.AskRetryFileInUse(std::move(name), std::move(programs));
  std::u16string line = name + " is held by another program"_w;
  for (std::size_t i = 0; i < programs.size(); ++i) line += (i == 0 ? u": " : u", ") + programs[i];
  log_.Write(line + "; Veltrano is in use, nothing is changed"_w);
  return false;
}

void RecordedRunView::AddLogLine(std::u16string line) {
  log_.Write(line);
  window_.AddLogLine(std::move(line));
}

void RecordedRunView::AppendLogLine(std::u16string line) {
  log_.Write(line);
  window_.AppendLogLine(std::move(line));
}

}  // namespace vi
