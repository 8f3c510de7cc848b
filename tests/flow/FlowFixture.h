#pragma once
// A small "game" scene for the level flow's tests: a controller with the fields the flow
// uses, five designed levels over six flavours, a dispenser with its machine, and fake
// ports that record every outside call with the engine time it was made at. The scene is
// registered as "game", so a reload the flow asks for builds it again with a fresh
// controller (the fakes, the configuration and the save store stay, as they do in the
// game). Frames are fixed at 1/60 s.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/CreamDispenser.h"
#include "core/CreamMachine.h"
#include "core/CreamParticle.h"
#include "core/CreamRenderer.h"
#include "core/gameManager.h"
#include "flow/LevelFlow.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/files/Files.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/store/SaveStore.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "skin/CreamSkin.h"
#include "support/TempDir.h"

namespace ss::test {

inline constexpr float kFrame = 1.0f / 60.0f;

// One outside call: what was asked, its argument, and the engine time it was asked at.
struct PortCall {
  std::string what;
  std::string arg;
  double time = 0;
};

class CallRecord {
 public:
  void Add(std::string what, std::string arg = {}) { calls.push_back({std::move(what), std::move(arg), Time::time()}); }
  int Count(const std::string& what) const {
    int n = 0;
    for (const auto& c : calls) n += c.what == what;
    return n;
  }
  int Count(const std::string& what, const std::string& arg) const {
    int n = 0;
    for (const auto& c : calls) n += c.what == what && c.arg == arg;
    return n;
  }
  const PortCall* First(const std::string& what, std::optional<std::string> arg = std::nullopt) const {
    for (const auto& c : calls)
      if (c.what == what && (!arg || c.arg == *arg)) return &c;
    return nullptr;
  }
  // Position of the first such call, or −1.
  int IndexOf(const std::string& what, std::optional<std::string> arg = std::nullopt) const {
    for (std::size_t i = 0; i < calls.size(); ++i)
      if (calls[i].what == what && (!arg || calls[i].arg == *arg)) return static_cast<int>(i);
    return -1;
  }
  void Clear() { calls.clear(); }
  std::vector<PortCall> calls;
};

class FakePublisher final : public PublisherPort {
 public:
  explicit FakePublisher(CallRecord& r) : r_(r) {}
  bool present = true;
  std::string channel = "local";
  bool moreGames = false;
  bool exitDialog = false;
  std::set<std::string> ready;

  bool Present() const override { return present; }
  std::string ChannelName() const override { return channel; }
  void ReportCustomEvent(const std::string& name) override { r_.Add("event", name); }
  void ReportLevel(const std::string& levelName, const std::string& value) override {
    r_.Add("reportLevel", levelName + "|" + value);
  }
  bool ShowMoreGames() const override { return moreGames; }
  bool HasExitDialog() const override { return exitDialog; }
  void OpenExitDialog() override { r_.Add("exitDialog"); }
  bool IsReady(const std::string& position) const override { return ready.count(position) > 0; }
  void OpenAd(const std::string& position, Ref<GameObject> rect, bool whenReady) override {
    r_.Add(whenReady ? "openAdWhenReady" : "openAd", position);
    lastRect = rect;
  }
  void CloseAd(const std::string& position) override { r_.Add("closeAd", position); }
  Ref<GameObject> lastRect;

 private:
  CallRecord& r_;
};

class FakeAds final : public AdFacadePort {
 public:
  explicit FakeAds(CallRecord& r) : r_(r) {}
  void BindController(gameManager& gm) override {
    r_.Add("bindController");
    bound = &gm;
  }
  void MarkFirstSession() override { r_.Add("firstSession"); }
  void ShowPacedInterstitial() override { r_.Add("pacedInterstitial"); }
  void ShowRewardedVideo(const std::string& request) override { r_.Add("rewarded", request); }
  Ref<gameManager> bound;

 private:
  CallRecord& r_;
};

class FakeAnalytics final : public AnalyticsPort {
 public:
  explicit FakeAnalytics(CallRecord& r) : r_(r) {}
  void ReportCohort(const std::string& key, const std::string& cohort) override {
    r_.Add("cohort", key + "=" + cohort);
  }
  void ReportLevelEntry(int level) override { r_.Add("levelEntry", std::to_string(level)); }
  void ReportLevelStart(int level) override { r_.Add("levelStart", std::to_string(level)); }
  void ReportLevelEnd(int level) override { r_.Add("levelEnd", std::to_string(level)); }
  void ReportLevelStatus(int level, const std::string& status) override {
    r_.Add("levelStatus", std::to_string(level) + "=" + status);
  }
  void ReportDesignEvent(const std::string& name) override { r_.Add("design", name); }

 private:
  CallRecord& r_;
};

// Records the haptics that reach the device: none while the setting is off.
class FakeFeedback final : public FeedbackPort {
 public:
  explicit FakeFeedback(CallRecord& r) : r_(r) {}
  bool on = false;
  bool HapticsOn() const override { return on; }
  void SetHapticsOn(bool value) override {
    on = value;
    r_.Add("hapticsOn", value ? "on" : "off");
  }
  void Haptic(HapticKind kind) override {
    if (on) r_.Add("haptic", Name(kind));
  }
  void PlaySound(const std::string& name) override { r_.Add("play", name); }
  void StopSound(const std::string& name) override { r_.Add("stop", name); }
  static std::string Name(HapticKind kind) {
    switch (kind) {
      case HapticKind::ImpactLight:
        return "light";
      case HapticKind::ImpactMedium:
        return "medium";
      case HapticKind::ImpactHeavy:
        return "heavy";
      case HapticKind::NotificationSuccess:
        return "success";
      default:
        return "other";
    }
  }

 private:
  CallRecord& r_;
};

class FakeMeta final : public MetaPort {
 public:
  explicit FakeMeta(CallRecord& r) : r_(r) {}
  bool affordable = false;
  double upgradeCost = 1234;
  bool canBuyAnyCone() override { return affordable; }
  double getShopUpgradeCost() override { return upgradeCost; }
  void SetUpgradeBtn() override { r_.Add("setUpgradeBtn"); }
  void UpgradeBtnState() override { r_.Add("upgradeBtnState"); }
  void updateShop() override { r_.Add("updateShop"); }
  void CheckFreeSpins() override { r_.Add("checkFreeSpins"); }
  void ShowPropPanel() override { r_.Add("propPanel"); }

 private:
  CallRecord& r_;
};

class FakeArchive final : public ArchivePort {
 public:
  explicit FakeArchive(CallRecord& r) : r_(r) {}
  void LoadAllSaveData() override { r_.Add("loadAllSaveData"); }
  void InitPhotoPanel() override { r_.Add("initPhotoPanel"); }
  void populateGallery() override { r_.Add("populateGallery"); }
  void SaveAllSkinData() override { r_.Add("saveAllSkinData"); }
  void CheckDate() override { r_.Add("checkDate"); }

 private:
  CallRecord& r_;
};

class FakeInterface final : public InterfacePort {
 public:
  explicit FakeInterface(CallRecord& r) : r_(r) {}
  void CheckShowHongbao() override { r_.Add("hongbao"); }
  void ShowTips(const std::string& text, float seconds) override {
    r_.Add("tips", text + "|" + std::to_string(static_cast<int>(std::lround(seconds * 1000))) + "ms");
  }
  bool& isGameExit() override { return gameExit; }
  bool& isExistExit() override { return existExit; }
  bool& isExistExitPanel() override { return existExitPanel; }
  void OpenExitPanel() override { r_.Add("exitPanel"); }
  bool gameExit = false, existExit = false, existExitPanel = false;

 private:
  CallRecord& r_;
};

// Counts the level's start of recording.
class FakeRecorder final : public MeshRecorder {
 public:
  explicit FakeRecorder(CallRecord& r) : r_(r) {}
  void StartRecordMeshData() override { r_.Add("startRecord"); }
  void SaveMeshData(Color, Color, const std::vector<Vector3>&) override {}
  void GetMeshData(int, const MeshDataCallback&) override {}

 private:
  CallRecord& r_;
};

class FlowFixture : public ::testing::Test {
 protected:
  static constexpr int kFlavours = 6;
  static constexpr int kCones = 4;
  static constexpr int kBgElements = 4;

  void SetUp() override {
    Files::SetDataDir(data.str());
    SaveStore::ResetDefault();
    Random::InitState(20240601);  // the first launch's draws, the same every run
    MakeConfiguration();
    publisher = std::make_shared<FakePublisher>(calls);
    ads = std::make_shared<FakeAds>(calls);
    analytics = std::make_shared<FakeAnalytics>(calls);
    feedback = std::make_shared<FakeFeedback>(calls);
    meta = std::make_shared<FakeMeta>(calls);
    archive = std::make_shared<FakeArchive>(calls);
    ui = std::make_shared<FakeInterface>(calls);
    Current() = [this] { Build(); };
    SceneManager::Register("game", [] {
      if (Current()) Current()();
    });
  }

  void TearDown() override {
    Current() = nullptr;
    gameManager::Instance = nullptr;
    SaveStore::ResetDefault();
    Files::SetDataDir("");
  }

  // The builder the registered "game" scene runs: the fixture alive at the moment.
  static std::function<void()>& Current() {
    static std::function<void()> current;
    return current;
  }

  SaveStore& Store() { return SaveStore::Default(); }

  // Builds the scene and runs one frame (the controller's start sequence).
  void Start() {
    engine.LoadSceneNow("game");
    engine.tick(kFrame);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.tick(kFrame);
  }
  // Frames until `seconds` more of game time have passed.
  void RunFor(double seconds) {
    const double until = Time::time() + seconds - kFrame / 4;
    while (Time::time() < until) engine.tick(kFrame);
  }
  // Frames until the scene has been loaded again (at most `seconds`); the time it was.
  std::optional<double> RunUntilReload(double seconds) {
    const int loads = engine.scenesLoaded();
    const double until = Time::time() + seconds;
    while (Time::time() < until) {
      engine.tick(kFrame);
      if (engine.scenesLoaded() > loads) return Time::time();
    }
    return std::nullopt;
  }
  // What the machine does at the shape's last revolution.
  void CompleteLevel() {
    machine->iceCreamCompleted = true;
    dispenser->StopPouring();
    gm->StartCoroutine(gm->levelCompleted());
  }

  Color Cream(int flavour) const { return flavors->flavorData[static_cast<std::size_t>(flavour)].creamColor; }
  static bool Active(const Ref<GameObject>& go) { return go && go->activeSelf(); }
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
      f.tapColor = f.creamColor * 0.8f;
      f.tapBtnColor = f.creamColor;
      flavors->flavorData.push_back(f);
    }
    levels = std::make_shared<levelConfig>();
    struct Design {
      std::vector<int> flavours, targets;
      int shape;
    };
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
    const levelData& design = levels->levelData[static_cast<std::size_t>(level % levels->levelData.size())];
    GameObject* model = Obj("iceCream" + std::to_string(level), nullptr, false);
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
    GameObject* managerObj = Obj("manager", nullptr, false);
    managerObj->SetTag("manager");
    gm = managerObj->AddComponent<gameManager>();
    gm->_levelConfig = levels;
    gm->_iceCreamConfig = shapes;
    gm->testLvl = testLevel;
    gm->proceduralFlavors.assign(3, 0);
    gm->ports.publisher = publisher;
    gm->ports.ads = ads;
    gm->ports.analytics = analytics;
    gm->ports.feedback = feedback;
    gm->ports.meta = meta;
    gm->ports.archive = archive;
    gm->ports.ui = ui;
    gm->makeDataController = [this] { return std::make_shared<FakeRecorder>(calls); };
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
    Obj("tripleBtn", Obj("btnContainer", match));
    gm->matchProgressBar = MakeImage("matchBar", match);
    gm->matchProgressBar->SetFillAmount(0);
    gm->matchTargetImg = MakeImage("matchTarget", match);
    gm->matchLabel = MakeLabel("match", match);
    gm->collectLabel = MakeLabel("collect", match);
    gm->tripleCollectLabel = MakeLabel("tripleCollect", match);
    for (int i = 0; i < 3; ++i) {
      GameObject* star = Obj("matchStar" + std::to_string(i), match);
      Obj("empty", star);
      Obj("lit", star, false);
      gm->matchStars.push_back(star);
    }
    gm->levelCompletedFx = Obj("completedFx", nullptr, false);
    gm->moneyFxs = {Obj("moneyFx0", nullptr, false), Obj("moneyFx1", nullptr, false)};
    gm->nativeRect = Obj("nativeRect", match);
    gm->customers = Obj("customers");
    for (int i = 0; i < 3; ++i)
      Obj("customer" + std::to_string(i), gm->customers.get(), i != 0)->AddComponent<Animator>();

    // Models.
    for (int i = 0; i < kCones; ++i) {
      GameObject* cone = Obj("cone" + std::to_string(i), nullptr, i == 0);
      cone->transform().SetPosition({0.5f * static_cast<float>(i), 0, 0});
      gm->cones.push_back(cone);
      gm->conePrefabs.push_back(Obj("conePrefab" + std::to_string(i), nullptr, false));
    }
    for (int i = 0; i < targetModels; ++i) gm->iceCreams.push_back(MakeTargetModel(i));

    BuildDispenser();
    managerObj->SetActive(true);  // wakes the controller: the creation step
  }

  void BuildDispenser() {
    GameObject* particle = Obj("particle", nullptr, false);
    particle->AddComponent<CreamParticle>();
    GameObject* strand = Obj("strand", nullptr, false);
    strand->AddComponent<MeshFilter>();
    strand->AddComponent<MeshRenderer>();
    strand->AddComponent<CreamSkin>();
    GameObject* dispObj = Obj("dispenser");
    dispObj->transform().SetPosition({0, 1, 0});
    dispenser = dispObj->AddComponent<CreamDispenser>();
    GameObject* tap = Obj("creamTap", dispObj);
    renderer = Obj("renderer", dispObj)->AddComponent<CreamRenderer>();
    renderer->dispenser = dispenser;
    machine = Obj("machine")->AddComponent<CreamMachine>();
    machine->dispenser = dispenser;
    dispenser->creamTap = tap;
    dispenser->creamParticlePrefab = particle;
    dispenser->creamStrandPrefab = strand;
    dispenser->creamRenderer = renderer;
    dispenser->creamMachineScript = machine;
    dispenser->_flavorConfig = flavors;
    dispenser->flavorMat = std::make_shared<Material>(Shader::Get(ShaderKind::Cream));
    dispenser->height = 4;
    dispenser->thickness = 0.2f;
    dispenser->rotationSpeed = 180;
    dispenser->pourGravity = 1;
    dispenser->armRadius = 1;
    GameObject* buttonBar = Obj("pourButtons", gm->gamePanel.get());
    for (int i = 0; i < 3; ++i) {
      GameObject* model = Obj("tap" + std::to_string(i));
      Obj("mesh", model)->AddComponent<MeshRenderer>()->SetSharedMaterial(std::make_shared<Material>());
      dispenser->taps.push_back(model);
      GameObject* slot = Obj("slot" + std::to_string(i), buttonBar);
      GameObject* btn = Obj("btn" + std::to_string(i), slot);
      MakeImage("image", btn);
      MakeLabel("name", slot);
      btn->transform().SetLocalPosition({0, 12.5f, 0});
      dispenser->tapBtns.push_back(btn);
    }
    gm->dispenerScript = dispenser;
  }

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
  int targetModels = 5;

  // The scene as last built.
  gameManager* gm = nullptr;
  std::shared_ptr<LevelFlow> flow;
  CreamDispenser* dispenser = nullptr;
  CreamRenderer* renderer = nullptr;
  CreamMachine* machine = nullptr;
};

}  // namespace ss::test
