// The scene "game": what softserve opens. See GameScene.h for the parts.
#include "content/GameScene.h"

#include <memory>

#include "content/AnalyticsWiring.h"
#include "content/AutoplayBot.h"
#include "content/ConfigLoader.h"
#include "content/Customers.h"
#include "content/DevScenes.h"
#include "content/GameLook.h"
#include "content/GameProbes.h"
#include "content/MeshRecordingWiring.h"
#include "content/RedEnvelope.h"
#include "content/ShopPanel.h"
#include "content/WheelPanel.h"
#include "core/CreamDispenser.h"
#include "core/gameManager.h"
#include "flow/LevelFlow.h"
#include "persistence/GameArchive.h"
#include "platform/core/Scene.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/ui/UiBuild.h"
#include "services/AdFacade.h"
#include "ui/AlbumScreens.h"
#include "services/GameFeedback.h"
#include "ui/GameInterface.h"

namespace ss {
namespace {

// The interstitial pacing gate's bound, in seconds of play.
constexpr float kInterstitialPacing = 60.0f;

// Order carries the build: data, then the sleeping controller, the world, the canvases, the ports,
// and last the wake-up. The builders pass results to each other through `scene`, so moving one can
// leave a later one without its input.
void BuildGame() {
  // Checked as a whole: every index below points into its list.
  DesignerDataResult loaded = ConfigLoader::LoadDesignerData();
  // Returns before any controller exists, so the error screen is all that gets built.
  if (!loaded.ok()) {
    Log::Error("game: the designer data in config/ are refused; the game does not start");
    BuildDataErrorScreen(loaded.Message());
    return;
  }
  // Use `data` only within this function; what outlives the build takes its own copy, as the
  // loader lambda below does with levelsHuaweiSd.
  const DesignerData& data = loaded.data();
  BuildFeedbackServices();
  // The "huaweisd" channel's level set, which the controller asks for by name.
  Resources::RegisterAsset<levelConfig>(ConfigLoader::kLevelsHuaweiSdResource,
                                        [levels = data.levelsHuaweiSd] { return levels; });

  // The controller first, inactive: every part below fills its fields, and it wakes (and
  // its flow with it) only when the whole scene is there.
  auto* managerObj = GameObject::Create("gameManager");
  managerObj->SetTag("manager");
  managerObj->SetActive(false);
  gameManager& gm = *managerObj->AddComponent<gameManager>();
  // A local hand-over record that ends with this function: callbacks must capture a Ref to the
  // controller or to an object, not `scene` itself.
  GameScene scene{data, gm, IconSet::Get()};

  BuildStage(scene);
  BuildCounterCones(scene);
  BuildDispenser(scene);
  BuildTargetStudio(scene);
  BuildToppings(scene);
  BuildCreationCameras(scene);

  scene.canvas = ui::CreateCanvas("canvas", look::kMainCanvasOrder)->gameObject();
  RectTransform* templates = ui::CreateRect("templates", scene.canvas);
  // Children of an inactive parent are inactive in the hierarchy, so templates stay off the
  // screen.
  templates->gameObject()->SetActive(false);
  scene.templates = templates->gameObject();
  // Needs scene.canvas as its parent and scene.dispenser, whose tapBtns the pour bar fills, so it
  // has to follow both.
  BuildGamePanel(scene);
  BuildHomeScreen(scene);
  BuildWishBubble(scene);
  // Comes after the home screen so that the hints' layer lies over it.
  BuildPourHints(scene);
  BuildMatchPanel(scene);
  BuildMetaPanels(scene);
  BuildServicePanels(scene);
  BuildCounters(scene);
  // Order 3 draws above the main canvas at 0 and the counters' order 2.
  scene.effectsCanvas = ui::CreateCanvas("effects", look::kEffectsCanvasOrder)->gameObject();
  BuildEffects(scene);
  BuildToasts(scene);

  gm._levelConfig = data.levels;
  gm._iceCreamConfig = data.shapes;
  // One zero per tap, so an index by tap is in range from the start.
  gm.proceduralFlavors.assign(CreamDispenser::kTapCount, 0);
  gm.flow = std::make_shared<LevelFlow>();
  AdFacade::CreateInstances(kInterstitialPacing);
  gm.ports.ads = std::make_shared<AdFacade>();
  WireMeshRecording(gm);
  WireAnalytics(gm);
  gm.ports.feedback = std::make_shared<GameFeedback>();
  // Held by its concrete type first, because WireRedEnvelope takes the GameInterface itself; the
  // archive below likewise gets its screens before it becomes a port.
  auto ui = std::make_shared<GameInterface>(gm);
  WireRedEnvelope(scene, *ui);
  gm.ports.ui = ui;
  auto archive = std::make_shared<GameArchive>(gm);
  archive->SetScreens(std::make_shared<AlbumScreens>());
  gm.ports.archive = archive;
  WireShop(scene);
  WireWheel(scene);
  // From here the controller can run, so a field or port assigned after this line could be missed
  // by its first callbacks.
  managerObj->SetActive(true);
  GameProbes::Install(gm);
  AutoplayBot::Install(gm);
}

}  // namespace

// Needs nothing but the message: it makes its own camera and canvas, since a refused build has
// made neither.
void BuildDataErrorScreen(const std::string& message) {
  auto* camObj = GameObject::Create("mainCamera");
  camObj->SetTag("MainCamera");
  camObj->AddComponent<Camera>()->backgroundColor = look::kCream;
  GameObject* canvas = ui::CreateCanvas("canvas")->gameObject();
  Image* card = ui::CreateImage("dataError", canvas, look::kCard, {940, 1500}, {}, ImageShape::RoundedRect, 48);
  card->shadowColor = look::kSoftShadow;
  card->shadowOffset = {0, -10};
  // Half the card's height of 1500 is 750, so the ribbon is centred on the top edge, 55 above it
  // and 55 below.
  Image* ribbon =
      ui::CreateImage("ribbon", card->gameObject(), look::kPrimary, {700, 110}, {0, 750}, ImageShape::RoundedRect, 55);
  gameui::TextOnColour("title", ribbon->gameObject(), "游戏数据有误", 56, {680, 110});
  // Shifted down by 40, the text box reaches up to 630, which clears the ribbon's lower edge at
  // 695.
  Label* text = gameui::TextOnLight("message", card->gameObject(), message, 30, {860, 1340}, {0, -40});
  text->align = TextAlign::UpperLeft;
}

void RegisterGameScene() { SceneManager::Register("game", BuildGame); }

}  // namespace ss
