#include "core/install/release_replacement.h"

#include "core/error.h"
#include "core/install/staging.h"

namespace vi {
namespace {

// One replacement as far as it got.
struct Step {
  const Replacement& replacement;
  Path kept;  // the old file's temporary name; empty when there was none
  bool placed = false;
};

// Best effort: a step that cannot be undone must not keep the others from being undone.
void Undo(FileSystem& files, const Step& step) noexcept {
  try {
    if (step.placed) files.Replace(step.replacement.destination, step.replacement.staged);
    if (!step.kept.empty()) files.Replace(step.kept, step.replacement.destination);
  } catch (...) {
  }
}

}  // namespace

void ReplaceAll(FileSystem& files, Crypto& crypto, const std::vector<Replacement>& replacements) {
  std::vector<Step> steps;
  steps.reserve(replacements.size());
  try {
    for (const Replacement& replacement : replacements) {
      Step& step = steps.emplace_back(Step{replacement, {}});
      if (files.Exists(replacement.destination)) {
        const Path kept = UnguessableName(crypto, replacement.destination, u".old");
        files.Replace(replacement.destination, kept);
        step.kept = kept;
      }
      files.Replace(replacement.staged, replacement.destination);
      step.placed = true;
    }
  } catch (const InstallerError& error) {
    for (auto step = steps.rbegin(); step != steps.rend(); ++step) Undo(files, *step);
    throw ReplacementFailed{steps.back().replacement.destination, error.message()};
  } catch (...) {
    for (auto step = steps.rbegin(); step != steps.rend(); ++step) Undo(files, *step);
    throw;
  }
  for (const Step& step : steps) {
    if (!step.kept.empty()) files.Remove(step.kept);
  }
}

}  // namespace vi
