#pragma once
// The hub of the game scene: the single controller, reached through `Instance`. This
// holds its field list and the operations of the cream simulation. Its behaviour as a
// level (the creation step, start sequence, level loading, per-frame scoring, the level
// flow and the currencies) belongs to the level flow a layer above, which the scene
// wiring installs as `flow`; the controller forwards its lifecycle and operations to it.
// Everything else it calls above core goes through `ports` (see GamePorts.h).
#include <functional>
#include <memory>
#include <vector>

#include "core/GamePorts.h"
#include "core/LevelFlowPort.h"
#include "core/MeshRecorder.h"
#include "core/config/iceCreamConfig.h"
#include "core/config/levelConfig.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/math/Color.h"
#include "platform/math/Vector.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTarget.h"
#include "platform/tween/TweenHandle.h"

namespace ss {

class Canvas;
class CreamDispenser;
class GameObject;
class Image;
class Label;

class gameManager : public Component {
  SS_COMPONENT(gameManager)
 public:
  // The single controller; set first thing in the start sequence.
  static inline Ref<gameManager> Instance;

  // --- level and pouring state ---
  bool gameStarted = false;
  int level = 0;
  int tempLevel = 0;
  int levelId = 0;
  int testLvl = 0;  // scene: above 0 it replaces the saved level
  bool proceduralLvl = false;
  std::vector<int> proceduralFlavors;  // scene sets the length: one per tap
  // levelData[levelId].flavorTargets itself, not a copy.
  std::shared_ptr<std::vector<int>> Targets;
  std::vector<int> curTargets;
  int curXp = 0;
  int maxXp = 0;
  float percentage = 0;
  int coneID = 0;
  int equippedCone = 0;
  bool isOldConfig = false;
  bool isChinese = false;
  bool doPourHaptic = false;
  bool tripleMoney = false;
  bool IsNewDay = false;
  Ref<CreamDispenser> dispenerScript;
  std::shared_ptr<levelConfig> _levelConfig;
  std::shared_ptr<iceCreamConfig> _iceCreamConfig;
  // The mesh recording facade; the start sequence creates a fresh one for every level,
  // through the factory the scene wiring installs.
  std::shared_ptr<MeshRecorder> dataController;
  MeshRecorderFactory makeDataController;

  // --- currencies ---
  double money = 0;
  double gem = 0;
  double star = 0;
  Ref<Label> moneyLabel, starLabel;
  std::vector<Ref<Label>> gemLabel;  // every label showing the gem count
  // Drawing-order groups of the three counters.
  Ref<Canvas> moneyCanvas, gemCanvas, starCanvas;

  // --- main screens and panels (scene objects) ---
  Ref<GameObject> menuPanel, gamePanel, matchPanel, decorationPanel, framePanel, galleryDecorationPanel, galleryPanel,
      ratingPanel, mysteryBoxPanel, mysteryBoxT, mysteryBoxNextBtn, mysteryBoxOpenBtn, mysteryBoxDoubleBtn,
      beforeGamePropPanel, propContain, objSpinPanel, objPhotoPanel, objShopPanel, objEarnGemBtn;
  int propConeId = 0;

  // --- in-level display ---
  // Three stars: child 0 the lit star (inactive at load), child 1 its effect.
  std::vector<Ref<GameObject>> stars;
  std::vector<Ref<GameObject>> tutorial;  // at least three
  Ref<GameObject> restartBtn, hapticBtn, coneShopAlert, shopUpgradeBtn, turnTableBtn, G_GengDuoJingCai, miniVideo,
      nativeRect, tipsShow;
  std::vector<Ref<GameObject>> bgElements;
  Ref<Label> levelLabel, costLabel, videoLabel;
  Ref<Image> levelProgressBar, targetImg;
  // The lucky-draw button's breathing, built by the start sequence.
  Sequence sequence;

  // --- match panel ---
  std::vector<Ref<GameObject>> matchStars;
  std::vector<Ref<GameObject>> moneyFxs;  // at least two
  Ref<GameObject> levelCompletedFx, customers;
  Ref<Image> matchProgressBar, matchTargetImg;
  Ref<Label> matchLabel, collectLabel, tripleCollectLabel;

  // --- scene models and cameras ---
  std::vector<Ref<GameObject>> cones;        // exactly one active
  std::vector<Ref<GameObject>> conePrefabs;  // same order as cones
  std::vector<Ref<GameObject>> iceCreams;    // one target model per designed level
  std::vector<Ref<GameObject>> decorations;
  Ref<GameObject> decorateFx, spawnedDecoration, _objShowPrefab;
  Ref<Camera> targetCam, galleryCam, photoCam;
  RenderTargetPtr matchTexture, photoTexture;
  Ref<GameObject> galleryItemPrefab, galleryItemContainer, photoContainer, photoPanel;
  // Seam: listAllPhotos (the album's PhotoData list) lives with the gallery and
  // shopManagerScript with the shop; the controller reaches both through `ports`.

  // --- behaviour plugged in by the layers above (see the header comment) ---
  std::shared_ptr<LevelFlowPort> flow;
  GamePorts ports = GamePorts::Seams();

  // One more unit poured from tap `flavorID` (a tap index, not a flavour index).
  void addXp(int flavorID);

  // The level flow's operations (forwarded to `flow`; nothing happens without one).
  void startPouring(int i);
  void stopPouring(int i);
  Routine levelCompleted();
  void goToNxtLvl();
  void goToNxtLvlWithTribleReward();
  void restartGame();
  void goHome();
  void addMoney(double amount);
  void addGem(double amount);
  void addStar(double amount);
  // The amount saved with `alongside` as one update (LevelFlowPort::addCurrency); false
  // when nothing was saved.
  bool addCurrency(Currency currency, double amount, const StoreBatch& alongside);
  // The amount shown, not saved (LevelFlowPort::showCurrency).
  void showCurrency(Currency currency, double amount);
  void SetLabelSort(int i);
  void ShowTips(const std::string& text);
  void toggleHaptic();
  std::string ChannelName() const { return ports.publisher->ChannelName(); }
  // Ad operations (forwarded to `flow` like the others).
  void OpenBanner();
  void ShowMiniVideo();
  void HideMiniVideo();
  // No level being played and none of the photo, shop or wheel panels open.
  bool CheckShowMiniVideo();
  void ShowInterstitial(const std::string& type);
  // The reward buttons' entry point: "decoration", "gems", "mysteryBox".
  void showRewardedAd(const std::string& param);
  // Shows `go` exactly when the position is ready; returns whether it is.
  bool IsAdReady(const std::string& Adname, GameObject* go);
  void clickMoreGame();
  void openStoreForRating(bool param);
  // The mystery box's open button, and the doubled prize once its video succeeded: the
  // first call opens the box (its open clip pays the gems), later ones pay them again.
  void playMysteryBoxAnimation();
  // The match panel's decorate button: a decoration for the level's shape drops onto the
  // cream, the gallery takes its picture and the level ends with the triple reward.
  void decorateIceCream();
  // Hands the shown cone with its cream and decoration to the customer's hand (tagged
  // "hand"), at the frame the customer's clip closes the hand.
  void pickup();

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 public:
  // Mesh recording, through the recorder the scene wiring provides.
  using MeshDataCallback = MeshRecorder::MeshDataCallback;
  // The recorder, made on first use when loading has not made it yet; null (and the
  // recording calls do nothing) when the scene wired no factory.
  MeshRecorder* DataController();
  void SaveSkin(Color color1, Color color2, const std::vector<Vector3>& vectors);
  // Waits 0.2 s, then records the strand.
  void SaveMeshData(Color color1, Color color2, std::vector<Vector3> vectors);
  void GetMeshData(const MeshDataCallback& callback);

 private:
  bool warnedNoRecorder_ = false;  // the missing-recorder warning is said once
};

}  // namespace ss
