// The controller's frame: the back key, then, while cream pours, the progress bar, the
// match percentage and the in-game stars.
#include <algorithm>
#include <numeric>

#include "core/CreamDispenser.h"
#include "core/gameManager.h"
#include "flow/LevelFlow.h"
#include "flow/SceneObjects.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/ui/Image.h"

namespace ss {
namespace {

constexpr float kStarThresholds[] = {25.0f, 50.0f, 75.0f};

// The mean over the scored taps of how much of each target is poured, each capped at the
// whole target, in percent. A level with no scored tap scores 0 (it has nothing to match).
float MatchPercentage(const std::vector<int>& poured, const std::vector<int>& targets) {
  float sum = 0;
  int scored = 0;
  for (std::size_t k = 0; k < std::min(poured.size(), targets.size()); ++k) {
    if (targets[k] <= 0) continue;
    sum += static_cast<float>(std::min(poured[k], targets[k])) / static_cast<float>(targets[k]);
    ++scored;
  }
  return scored > 0 ? sum / static_cast<float>(scored) * 100.0f : 0.0f;
}

}  // namespace

void LevelFlow::OnFrame(gameManager& gm) {
  InterfacePort& ui = *gm.ports.ui;
  if (Input::GetBackKeyDown()) {
    Log::Info("exitGame");
    PublisherPort& publisher = *gm.ports.publisher;
    if (publisher.HasExitDialog()) {
      ui.isGameExit() = true;
      ui.isExistExit() = true;
      publisher.OpenExitDialog();
    } else {
      if (!ui.isExistExitPanel()) {
        ui.isExistExitPanel() = true;
        ui.OpenExitPanel();
        HideMiniVideo(gm);
      }
      publisher.OpenAd("exit_game");
    }
  }
  // Any press, on the UI or not, dismisses the SDK's exit dialog state.
  if (ui.isGameExit() && Input::raw().down) {
    ui.isExistExit() = false;
    ui.isGameExit() = false;
  }

  CreamDispenser* dispenser = gm.dispenerScript.get();
  if (!dispenser || !dispenser->IsPouring() || !gm.Targets) return;
  if (!gm.gameStarted) startGame(gm);

  gm.curXp = std::accumulate(gm.curTargets.begin(), gm.curTargets.end(), 0);
  if (Image* bar = gm.levelProgressBar.get())
    bar->SetFillAmount(gm.maxXp > 0 ? static_cast<float>(gm.curXp) / static_cast<float>(gm.maxXp) : 0.0f);
  gm.percentage = MatchPercentage(gm.curTargets, *gm.Targets);

  // One star lights per frame at most, so each gets its own moment; none goes out.
  for (std::size_t i = 0; i < std::size(kStarThresholds); ++i) {
    if (gm.percentage < kStarThresholds[i]) continue;
    GameObject* star = scene::At(gm.stars, i);
    GameObject* lit = scene::Child(star, 0);
    if (!lit || lit->activeSelf()) continue;
    gm.ports.feedback->Haptic(HapticKind::ImpactHeavy);
    scene::SetActive(scene::Child(star, 1), true);
    // The effect lights the star as it starts; lit here too, so the star cannot stay dark
    // (and ask again every frame) under an effect that does not.
    lit->SetActive(true);
    break;
  }
}

}  // namespace ss
