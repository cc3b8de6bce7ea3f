#include "core/install/removal_run.h"

#include "core/install/active_instances.h"
#include "core/install/files_in_use.h"
#include "core/install/interrupted_installation.h"
#include "core/install/release_replacement.h"
#include "core/install/removal_plan.h"
#include "core/language/catalogue.h"

namespace vi {
namespace {

InstallerError NotRemoved(std::u16string_view reason) {
  return InstallerError(u"Veltrano wurde nicht entfernt: " + std::u16string(reason));
}

}  // namespace

Result<RunOutcome> RemovalRun::Execute() {
  const Path& folder = folder_;
  if (Status recovered = RecoverFolder(view_, files_, folder); !recovered) {
    return NotRemoved(recovered.error().message());
  }
  const Result<RemovalPlan> plan =
      PlanFolderRemoval(files_, crypto_, keys_, folder, view_.DesktopBoxChecked());
  if (!plan) return NotRemoved(plan.error().message());
  if (!view_.ConfirmNoActiveInstances(folder + std::u16string(kActiveInstancesFile))) {
    return RunOutcome::ProductInUse;
  }
  std::vector<Path> paths;
  std::vector<Replacement> removals;
  for (const std::u16string& name : plan->remove) {
    paths.push_back(folder + name);
    removals.push_back({{}, paths.back()});
  }
  if (!WaitUntilReplaceable(files_, paths, [&](const Path& path, auto programs) {
        return view_.AskRetryFileInUse(path.substr(folder.size()), std::move(programs));
      })) {
    return RunOutcome::ProductInUse;
  }
  view_.SetStartEnabled(false);
  ReleaseReplacement removal(files_, crypto_, folder);
  Status begun = removal.Begin(removals, {});
  if (!begun) return NotRemoved(begun.error().message());
  view_.HoldSessionEnd(true);
  const std::optional<ReplacementFailed> failure = removal.Apply();
  view_.HoldSessionEnd(false);
  if (failure) {
    std::u16string reason = failure->destination.substr(folder.size()) + u": " + failure->reason;
    for (const Unrestored& file : failure->unrestored) {
      reason += u"; " + file.destination + u" (alte Datei: " + file.kept + u")";
    }
    return NotRemoved(reason);
  }
  static_cast<void>(view_.UpdateProductEntry({}, 0));
  view_.AddLogLine(std::u16string(TextOf(view_.CurrentLanguage(), Text::RemovedLine)));
  view_.CloseWindow();
  return RunOutcome::Removed;
}

}  // namespace vi
