#pragma once
// An installer window for run tests: it records what the run asks of it, in order.

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/install/run_view.h"
#include "core/text/convert.h"
#include "unit/support/memory_list_box.h"

namespace vi {

class RecordingRunView : public RunView {
 public:
  explicit RecordingRunView(std::u16string folder) : folder(std::move(folder)) {}

  void ShowMessage(std::u16string text) override {
    Record("message " + Utf16ToUtf8(text));
    messages.push_back(std::move(text));
  }
  bool ShellOpen(const Path& file, const std::u16string& parameters,
                 const Path& directory) override {
    Record("launch");
    launches.push_back({file, parameters, directory});
    return shellAccepts;
  }
  Language CurrentLanguage() override { return language; }
  void HoldSessionEnd(bool held) override { sessionEndHeld = held; }
  std::u16string FolderText() override { return folder; }
  void SetFolderText(std::u16string text) override {
    Record("folder " + Utf16ToUtf8(text));
    folder = std::move(text);
  }
  bool ConfirmNoActiveInstances(Path listFile) override {
    Record("confirm " + Utf16ToUtf8(listFile));
    return productClosed;
  }
  bool AskRetryFileInUse(std::u16string name, std::vector<std::u16string> programs) override {
    Record("in use " + Utf16ToUtf8(name));
    inUseQuestions.push_back({std::move(name), std::move(programs)});
    return onFileInUse && onFileInUse();
  }
  void SetStartEnabled(bool enabled) override { Record(enabled ? "enable" : "disable"); }
  void StartBusyIndicator() override { Record("busy"); }
  void StopBusyIndicator() override { Record("still"); }
  void AddLogLine(std::u16string line) override {
    log.Append(line);
    log.Select(log.Count() - 1);
    selections.push_back(log.selected);
  }
  void AppendLogLine(std::u16string line) override { log.Append(line); }
  bool DesktopBoxChecked() override { return desktopChecked; }
  Status CreateProductShortcut() override {
    Record("icons");
    if (onCreateIcons) onCreateIcons();
    if (createIconsError) return InstallerError(*createIconsError);
    return {};
  }
  void UpdateProductEntry(ProductEntry entry) override {
    Record(entry.version.empty() ? "unregister" : "register");
    this->entry = std::move(entry);
  }
  void ShowStopMessage() override { Record("stop message"); }
  void ShowProgress(RunProgress progress) override {
    this->progress.push_back(std::move(progress));
    if (onProgress) onProgress(this->progress.back());
  }
  void CloseWindow() override { Record("close"); }

  // Compares whole events: "confirm" alone does not find an entry that carries the list file's
  // path after it.
  bool Did(const std::string& event) const {
    return std::find(events.begin(), events.end(), event) != events.end();
  }

  struct Launch {
    Path file;
    std::u16string parameters;
    Path directory;
  };

  std::u16string folder;
  Language language = Language::German;
  bool sessionEndHeld = false;
  bool desktopChecked = true;
  bool shellAccepts = true;
  bool productClosed = true;  // the answer to the active-instance confirmation
  std::function<void()> onCreateIcons;
  std::optional<std::u16string> createIconsError;  // what the create-icons command fails with
  std::function<void(const RunProgress&)> onProgress;
  // Answers the files-in-use question: true for Retry; Cancel without it.
  std::function<bool()> onFileInUse;

  ProductEntry entry;  // the product's entry as last registered
  std::vector<std::string> events;
  std::vector<std::u16string> messages;
  std::vector<Launch> launches;
  struct InUseQuestion {
    std::u16string name;
    std::vector<std::u16string> programs;
  };
  std::vector<InUseQuestion> inUseQuestions;
  std::vector<RunProgress> progress;
  MemoryListBox log;
  // Every line the log selected, in order.
  std::vector<int> selections;

 private:
  void Record(std::string event) { events.push_back(std::move(event)); }
};

}  // namespace vi
