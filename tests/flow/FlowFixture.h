/*
 * Builds a complete level scene in memory and steps it frame by frame, so that a test can drive
 * the flow through gm and read the outcome from calls, Store() and the scene's objects. SetUp
 * prepares the data folder, store, draws, configuration and fakes and registers the builder, but
 * builds nothing: the scene first exists after Start. Each later load runs Build again and
 * replaces gm, flow, dispenser, renderer and machine, so a pointer taken from the old scene must
 * not be used after a reload. Saved values, testLevel and targetModels count from the next build
 * on, so set them before Start.
 */
#pragma once
// A small "game" scene for the level flow's tests: a controller with the fields the flow
// uses, five designed levels over six flavours, a dispenser with its machine, and fake
// ports that record every outside call with the engine time it was made at. The scene is
// registered as "game", so a reload the flow asks for builds it again with a fresh
// controller (the fakes, the configuration and the save store stay, as they do in the
// game). Frames are fixed at 1/60 s.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "FakePorts.h"
#include "core/CreamDispenser.h"
#include "core/CreamMachine.h"
#include "core/CreamParticle.h"
#include "core/CreamRenderer.h"
#include "core/gameManager.h"
#include "flow/LevelFlow.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/files/Files.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/store/SaveStore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "skin/CreamSkin.h"
#include "support/TempDir.h"
#include "support/TestDispenser.h"

namespace ss::test {

inline constexpr float kFrame = 1.0f / 60.0f;

class FlowFixture : public ::testing::Test {
 protected:
  // Has to equal the number of colours in MakeConfiguration, whose loop indexes them up to this
  // bound. The designs there use flavours 0 to 5, so a smaller value would leave them pointing
  // past the end of flavorData.
  static constexpr int kFlavours = 6;
  // At least 4, because the going-home test equips cone 3.
  static constexpr int kCones = 4;
  static constexpr int kBgElements = 4;

  // The data folder is set before the default store is reset, so that the store's next use already
  // meets this test's own folder. A derived fixture calls this first and only then saves values or
  // calls Start.
  void SetUp() override {
    Files::SetDataDir(data.str());
    SaveStore::ResetDefault();
    Random::InitState(20240601);  // the first launch's draws, the same every run
    MakeConfiguration();
    // All the fakes write into the one record, which lets a test count or order calls across
    // ports, and lets the size of calls.calls prove that nothing else was asked of any of them.
    publisher = std::make_shared<FakePublisher>(calls);
    ads = std::make_shared<FakeAds>(calls);
    analytics = std::make_shared<FakeAnalytics>(calls);
    feedback = std::make_shared<FakeFeedback>(calls);
    meta = std::make_shared<FakeMeta>(calls);
    archive = std::make_shared<FakeArchive>(calls);
    ui = std::make_shared<FakeInterface>(calls);
    // The builder captures this, so it is valid only while the fixture lives; TearDown clears it.
    Current() = [this] { Build(); };
    // The registered function captures no fixture. It looks up Current() at the moment of the
    // load, so it reaches whichever test is running, and a load with no fixture set builds
    // nothing.
    SceneManager::Register("game", [] {
      if (Current()) Current()();
    });
  }

  // Clears what outlives the fixture. The builder goes first, since it holds a pointer to this
  // object, and the static Instance must not keep pointing at a controller whose scene ends with
  // the engine member.
  void TearDown() override {
    Current() = nullptr;
    gameManager::Instance = nullptr;
    SaveStore::ResetDefault();
    Files::SetDataDir("");
  }

  // The builder the registered "game" scene runs: the fixture alive at the moment.
  static std::function<void()>& Current() {
    // A static local of an inline function, so all test files that include this header share one
    // builder.
    static std::function<void()> current;
    return current;
  }

  SaveStore& Store() { return SaveStore::Default(); }

  // Builds the scene and runs one frame (the controller's start sequence).
  void Start() {
    // The load runs Build at once, so gm is set before the tick. Calling Start again in the same
    // test gives a fresh scene over the same store, fakes and call record.
    engine.LoadSceneNow("game");
    engine.tick(kFrame);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.tick(kFrame);
  }
  // Frames until `seconds` more of game time have passed.
  void RunFor(double seconds) {
    // The quarter frame taken off absorbs rounding in the summed frame times. For 0.2 s the limit
    // is about 0.196, so the twelfth frame ends the loop even if it lands at 0.19999; without the
    // slack a thirteenth would run.
    const double until = Time::time() + seconds - kFrame / 4;
    while (Time::time() < until) engine.tick(kFrame);
  }
  // Frames until the scene has been loaded again (at most `seconds`); the time it was.
  std::optional<double> RunUntilReload(double seconds) {
    // Counting loads detects the reload whatever the new scene looks like.
    const int loads = engine.scenesLoaded();
    const double until = Time::time() + seconds;
    while (Time::time() < until) {
      engine.tick(kFrame);
      // Build has run by now but the new controller's start sequence has not, so run one more
      // frame before checking values it loads from the store.
      if (engine.scenesLoaded() > loads) return Time::time();
    }
    // No reload within the limit. Callers assert on the result, so a flow that gets stuck fails
    // the test instead of looping forever.
    return std::nullopt;
  }
  // What the machine does at the shape's last revolution.
  void CompleteLevel() {
    // Needs a scene from Start. It takes gm->percentage as it is, so a test that wants a certain
    // match sets it beforehand, as OpenMatchPanel does.
    machine->iceCreamCompleted = true;
    dispenser->StopPouring();
    gm->StartCoroutine(gm->levelCompleted());
  }

  // The index is not checked; it has to lie between 0 and kFlavours - 1 and needs the
  // configuration to be made.
  Color Cream(int flavour) const { return flavors->flavorData[static_cast<std::size_t>(flavour)].creamColor; }
  // False both for a reference that is unset or whose object is gone and for an object switched
  // off. It looks at the object's own flag alone: a child of a hidden panel can still count as
  // active.
  static bool Active(const Ref<GameObject>& go) { return go && go->activeSelf(); }
  // Children are found by position, which is the order of the Obj calls that made them, so
  // reordering those calls in Build changes what a test reads here.
  static GameObject* ChildOf(GameObject* go, int i) { return &go->transform().GetChild(i)->gameObject(); }

  // --- configuration (an asset: it stays across loads) ---
  void MakeConfiguration() {
    flavors = std::make_shared<flavorConfig>();
    const char* creams[] = {"FFF3D6", "FF9EB5", "8D5A3B", "B5D99C", "A8D8F0", "F7E07A"};
    for (int n = 0; n < kFlavours; ++n) {
      flavorData f;
      f.flavorName = "flavour " + std::to_string(n);
      f.flavorNameCN = "口味" + std::to_string(n);
      f.creamColor = Color::Hex(creams[n]);
      // Darker than the cream, so a tap colour and a button colour taken from the wrong field can
      // be told apart.
      f.tapColor = f.creamColor * 0.8f;
      f.tapBtnColor = f.creamColor;
      flavors->flavorData.push_back(f);
    }
    levels = std::make_shared<levelConfig>();
    struct Design {
      std::vector<int> flavours, targets;
      int shape;
    };
    // Each row holds the flavours of the three taps, the amount to pour from each, and the shape.
    // The first row is what level 1 plays in the poured-level test, which counts on a single
    // scored tap with 100 to pour. The shape has to stay 0 or 1, as two are made below.
    const Design designs[] = {{{0, 1, 2}, {100, 0, 0}, 0},
                              {{1, 2, 3}, {100, 100, 0}, 1},
                              {{2, 3, 4}, {50, 50, 50}, 0},
                              {{3, 4, 5}, {100, 100, 0}, 1},
                              {{0, 4, 5}, {80, 0, 80}, 0}};
    for (const Design& d : designs) {
      levelData level;
      level.flavors = d.flavours;
      *level.flavorTargets = d.targets;
      level.iceCreamType = d.shape;
      levels->levelData.push_back(level);
    }
    // The poured-level test plays shape 0 and expects it to end after three revolutions, about 6
    // s, so a change to its four radii may move that time.
    shapes = std::make_shared<iceCreamConfig>();
    for (std::vector<float> radii :
         {std::vector<float>{1.0f, 0.8f, 0.5f, 0.2f}, std::vector<float>{1.2f, 1.0f, 0.6f}}) {
      iceCreamData shape;
      *shape.stackRadii = radii;
      shapes->iceCreamData.push_back(shape);
    }
  }

  // --- the scene ---
  GameObject* Obj(const std::string& name, GameObject* parent = nullptr, bool active = true) {
    // Returns a plain pointer to an object the scene holds, not the caller. Without a parent it
    // becomes a root object. Components added to an object created inactive wait to be woken,
    // which Build relies on for the manager.
    GameObject* go = GameObject::Create(name, parent);
    go->SetActive(active);
    return go;
  }
  Label* MakeLabel(const std::string& name, GameObject* parent = nullptr) {
    return Obj(name, parent)->AddComponent<Label>();
  }
  Image* MakeImage(const std::string& name, GameObject* parent = nullptr) {
    return Obj(name, parent)->AddComponent<Image>();
  }
  // A template target model: the swirl's cream material carries the level's first two
  // flavours, the topping's plain material the third.
  GameObject* MakeTargetModel(int level) {
    // The modulo lets targetModels exceed the number of designs: with five designs, model 5 takes
    // the colours of design 0 again.
    const levelData& design = levels->levelData[static_cast<std::size_t>(level % levels->levelData.size())];
    GameObject* model = Obj("iceCream" + std::to_string(level), nullptr, false);
    // Each model gets materials of its own. Sharing one between models would let the last model's
    // colours show on all of them.
    auto swirl = std::make_shared<Material>(Shader::Get(ShaderKind::Cream));
    swirl->SetColor("_Color1", Cream(design.flavors[0]));
    swirl->SetColor("_Color2", Cream(design.flavors[1]));
    Obj("swirl", model)->AddComponent<MeshRenderer>()->SetSharedMaterial(swirl);
    auto topping = std::make_shared<Material>();
    topping->SetColor(Cream(design.flavors[2]));
    Obj("topping", model)->AddComponent<MeshRenderer>()->SetSharedMaterial(topping);
    return model;
  }

  void Build() {
    // Created inactive so that adding the controller does not wake it yet. Everything it reads on
    // waking has to be assigned between here and the SetActive at the end; a field wired later
    // would still be empty during the creation step.
    GameObject* managerObj = Obj("manager", nullptr, false);
    managerObj->SetTag("manager");
    gm = managerObj->AddComponent<gameManager>();
    gm->_levelConfig = levels;
    gm->_iceCreamConfig = shapes;
    gm->testLvl = testLevel;
    // Three entries, one per tap. A rebuilt controller starts from zeros, so draws that should
    // survive a restart have to be put back by the flow.
    gm->proceduralFlavors.assign(3, 0);
    gm->ports.publisher = publisher;
    gm->ports.ads = ads;
    gm->ports.analytics = analytics;
    gm->ports.feedback = feedback;
    gm->ports.meta = meta;
    gm->ports.archive = archive;
    gm->ports.ui = ui;
    // Gives a new recorder at each call, though all of them report into the same call record.
    gm->makeDataController = [this] { return std::make_shared<FakeRecorder>(calls); };
    // A new flow for each build, held by the fixture and the controller together, so no state kept
    // inside it leaks from one scene to the next.
    flow = std::make_shared<LevelFlow>();
    gm->flow = flow;

    auto* mainCam = Obj("main camera")->AddComponent<Camera>();
    mainCam->gameObject()->SetTag("MainCamera");
    mainCam->fieldOfView = 60;
    auto* studioCam = Obj("target camera")->AddComponent<Camera>();
    studioCam->SetEnabled(false);
    gm->targetCam = studioCam;

    // Counters.
    GameObject* home = Obj("menuPanel");
    gm->menuPanel = home;
    gm->levelLabel = MakeLabel("level", home);
    gm->moneyCanvas = Obj("moneyGroup", home)->AddComponent<Canvas>();
    gm->gemCanvas = Obj("gemGroup", home)->AddComponent<Canvas>();
    gm->starCanvas = Obj("starGroup", home)->AddComponent<Canvas>();
    gm->moneyLabel = MakeLabel("money", gm->moneyCanvas->gameObject());
    gm->starLabel = MakeLabel("star", gm->starCanvas->gameObject());
    // Two labels show the gems, and the currency tests check that both follow a change.
    gm->gemLabel = {MakeLabel("gem", gm->gemCanvas->gameObject()), MakeLabel("shopGem", home)};
    gm->coneShopAlert = Obj("alert", Obj("shopBadge", home), false);
    gm->hapticBtn = Obj("haptic", home);
    Obj("on", gm->hapticBtn.get(), false);
    Obj("off", gm->hapticBtn.get(), false);
    gm->ratingPanel = Obj("rating", home);
    gm->turnTableBtn = Obj("wheel", home);
    gm->G_GengDuoJingCai = Obj("moreGames", home);
    gm->miniVideo = Obj("miniVideo", home);
    gm->shopUpgradeBtn = Obj("upgrade", home, false);
    Obj("icon", gm->shopUpgradeBtn.get());
    Obj("video", gm->shopUpgradeBtn.get());
    MakeLabel("cost", gm->shopUpgradeBtn.get());
    for (int i = 0; i < kBgElements; ++i) gm->bgElements.push_back(Obj("bg" + std::to_string(i), nullptr, false));
    gm->objShopPanel = Obj("shop", nullptr, false);
    gm->mysteryBoxPanel = Obj("mysteryBox", nullptr, false);
    for (int i = 0; i < 3; ++i) gm->tutorial.push_back(Obj("tutorial" + std::to_string(i), nullptr, false));

    // In-level display.
    GameObject* game = Obj("gamePanel");
    gm->gamePanel = game;
    gm->restartBtn = Obj("restart", game, false);
    gm->levelProgressBar = MakeImage("progress", game);
    gm->levelProgressBar->SetFillAmount(0);
    // The picture sits in a frame of its own because the finish hides the picture's parent. Placed
    // straight under the game panel, it would take the whole panel with it, which must stay
    // visible.
    gm->targetImg = MakeImage("target", Obj("targetFrame", game));
    for (int i = 0; i < 3; ++i) {
      GameObject* slot = Obj("star" + std::to_string(i), game);
      Obj("lit", slot, false);
      Obj("fx", slot, false);
      gm->stars.push_back(slot);
    }

    // Match panel.
    GameObject* match = Obj("matchPanel", nullptr, false);
    gm->matchPanel = match;
    // The level-end tests find this button by the path btnContainer/tripleBtn, so both names
    // matter.
    Obj("tripleBtn", Obj("btnContainer", match));
    gm->matchProgressBar = MakeImage("matchBar", match);
    gm->matchProgressBar->SetFillAmount(0);
    gm->matchTargetImg = MakeImage("matchTarget", match);
    gm->matchLabel = MakeLabel("match", match);
    gm->collectLabel = MakeLabel("collect", match);
    gm->tripleCollectLabel = MakeLabel("tripleCollect", match);
    for (int i = 0; i < 3; ++i) {
      GameObject* star = Obj("matchStar" + std::to_string(i), match);
      // The order counts: MatchStarLit reads child 1, the lit part.
      Obj("empty", star);
      Obj("lit", star, false);
      gm->matchStars.push_back(star);
    }
    gm->levelCompletedFx = Obj("completedFx", nullptr, false);
    gm->moneyFxs = {Obj("moneyFx0", nullptr, false), Obj("moneyFx1", nullptr, false)};
    gm->nativeRect = Obj("nativeRect", match);
    // Customer 0 is hidden on purpose, so that a flow which picks the first customer instead of
    // the first one on show is caught.
    gm->customers = Obj("customers");
    for (int i = 0; i < 3; ++i)
      Obj("customer" + std::to_string(i), gm->customers.get(), i != 0)->AddComponent<Animator>();

    // Models.
    for (int i = 0; i < kCones; ++i) {
      GameObject* cone = Obj("cone" + std::to_string(i), nullptr, i == 0);
      // The cones stand at x = 0, 0.5, 1 and 1.5. Distinct places let the going-home test tell
      // from the copy's position which cone it was made for.
      cone->transform().SetPosition({0.5f * static_cast<float>(i), 0, 0});
      gm->cones.push_back(cone);
      gm->conePrefabs.push_back(Obj("conePrefab" + std::to_string(i), nullptr, false));
    }
    for (int i = 0; i < targetModels; ++i) gm->iceCreams.push_back(MakeTargetModel(i));

    // Comes after the game panel exists, since the pour buttons are hung under it, and before the
    // controller wakes, since it fills gm->dispenerScript.
    BuildDispenser();
    managerObj->SetActive(true);  // wakes the controller: the creation step
  }

  void BuildDispenser() {
    const TestDispenser built = BuildTestDispenser(flavors);
    dispenser = built.dispenser;
    renderer = built.renderer;
    machine = built.machine;
    // Bar, slot and button form three levels because the finish hides the button's grandparent.
    // With one level fewer that would be the game panel itself.
    GameObject* buttonBar = Obj("pourButtons", gm->gamePanel.get());
    for (int i = 0; i < 3; ++i) {
      // One tap and one button per entry of a level's three flavours, added in the same order so
      // that index i means the same tap in both lists.
      AddTestTap(*dispenser, i);
      GameObject* slot = Obj("slot" + std::to_string(i), buttonBar);
      GameObject* btn = Obj("btn" + std::to_string(i), slot);
      MakeImage("image", btn);
      MakeLabel("name", slot);
      btn->transform().SetLocalPosition({0, 12.5f, 0});
      dispenser->tapBtns.push_back(btn);
    }
    gm->dispenerScript = dispenser;
  }

  // Declared first and therefore destroyed last, so the folder is still there while the engine and
  // everything built on it go away.
  TempDir data;
  Engine engine;
  CallRecord calls;
  std::shared_ptr<FakePublisher> publisher;
  std::shared_ptr<FakeAds> ads;
  std::shared_ptr<FakeAnalytics> analytics;
  std::shared_ptr<FakeFeedback> feedback;
  std::shared_ptr<FakeMeta> meta;
  std::shared_ptr<FakeArchive> archive;
  std::shared_ptr<FakeInterface> ui;
  std::shared_ptr<flavorConfig> flavors;
  std::shared_ptr<levelConfig> levels;
  std::shared_ptr<iceCreamConfig> shapes;
  // Scene settings, read by the next build.
  int testLevel = 0;
  // How many template models the next build makes; it may be more than the designs, which then
  // repeat.
  int targetModels = 5;

  // The scene as last built.
  gameManager* gm = nullptr;
  std::shared_ptr<LevelFlow> flow;
  // Plain pointers into the current scene, which the fixture never deletes. They are null until
  // the first build.
  CreamDispenser* dispenser = nullptr;
  CreamRenderer* renderer = nullptr;
  CreamMachine* machine = nullptr;
};

}  // namespace ss::test
