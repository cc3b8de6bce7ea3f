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
void Undo(FileSystem& files, const Step& step) {
  if (step.placed)
    static_cast<void>(files.Replace(step.replacement.destination, step.replacement.staged));
  if (!step.kept.empty()) static_cast<void>(files.Replace(step.kept, step.replacement.destination));
}

// Moves the old file, if any, aside and the staged one into its place.
Status Place(FileSystem& files, Crypto& crypto, Step& step) {
  const Replacement& replacement = step.replacement;
  if (files.Exists(replacement.destination)) {
    Result<Path> kept = UnguessableName(crypto, replacement.destination, u".old");
    if (!kept) return kept.error();
    if (Status moved = files.Replace(replacement.destination, *kept); !moved) return moved;
    step.kept = std::move(*kept);
  }
  if (Status placed = files.Replace(replacement.staged, replacement.destination); !placed) {
    return placed;
  }
  step.placed = true;
  return {};
}

}  // namespace

std::optional<ReplacementFailed> ReplaceAll(FileSystem& files, Crypto& crypto,
                                            const std::vector<Replacement>& replacements) {
  std::vector<Step> steps;
  steps.reserve(replacements.size());
  for (const Replacement& replacement : replacements) {
    Step& step = steps.emplace_back(Step{replacement, {}});
    if (const Status placed = Place(files, crypto, step); !placed) {
      for (auto undone = steps.rbegin(); undone != steps.rend(); ++undone) Undo(files, *undone);
      return ReplacementFailed{replacement.destination, placed.error().message()};
    }
  }
  for (const Step& step : steps) {
    if (!step.kept.empty()) files.Remove(step.kept);
  }
  return std::nullopt;
}

}  // namespace vi
