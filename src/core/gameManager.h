#pragma once
// The hub of the game scene: the single controller, reached through `Instance`. This
// holds its field list and the operations of the cream simulation; the creation step,
// start sequence, level loading, per-frame scoring and the panels' operations are added
// by the level flow, shop, gallery and service code that owns them.
#include <functional>
#include <memory>
#include <vector>

#include "core/MeshRecorder.h"
#include "core/config/iceCreamConfig.h"
#include "core/config/levelConfig.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/math/Color.h"
#include "platform/math/Vector.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTarget.h"

namespace ss {

class CreamDispenser;
class GameObject;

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
  // Seam: moneyLabel, starLabel, gemLabel (text labels) and moneyCanvas, gemCanvas,
  // starCanvas (drawing-order groups) are added with the UI widgets.

  // --- main screens and panels (scene objects) ---
  Ref<GameObject> menuPanel, gamePanel, matchPanel, decorationPanel, framePanel, galleryDecorationPanel,
      galleryPanel, ratingPanel, mysteryBoxPanel, mysteryBoxT, mysteryBoxNextBtn, mysteryBoxOpenBtn,
      mysteryBoxDoubleBtn, beforeGamePropPanel, propContain, objSpinPanel, objPhotoPanel, objShopPanel,
      objEarnGemBtn;
  int propConeId = 0;

  // --- in-level display ---
  // Three stars: child 0 the lit star (inactive at load), child 1 its effect.
  std::vector<Ref<GameObject>> stars;
  std::vector<Ref<GameObject>> tutorial;  // at least three
  Ref<GameObject> restartBtn, hapticBtn, coneShopAlert, shopUpgradeBtn, turnTableBtn, G_GengDuoJingCai, miniVideo,
      nativeRect, tipsShow;
  std::vector<Ref<GameObject>> bgElements;
  // Seam: levelLabel, costLabel, videoLabel (labels), levelProgressBar, targetImg
  // (images) and `sequence` (the lucky-draw button's breathing tween) are added with the
  // UI widgets and the level flow.

  // --- match panel ---
  std::vector<Ref<GameObject>> matchStars;
  std::vector<Ref<GameObject>> moneyFxs;  // at least two
  Ref<GameObject> levelCompletedFx, customers;
  // Seam: matchProgressBar, matchTargetImg (images), matchLabel, collectLabel,
  // tripleCollectLabel (labels) come with the UI widgets.

  // --- scene models and cameras ---
  std::vector<Ref<GameObject>> cones;        // exactly one active
  std::vector<Ref<GameObject>> conePrefabs;  // same order as cones
  std::vector<Ref<GameObject>> iceCreams;    // one target model per designed level
  std::vector<Ref<GameObject>> decorations;
  Ref<GameObject> decorateFx, spawnedDecoration, _objShowPrefab;
  Ref<Camera> targetCam, galleryCam, photoCam;
  RenderTargetPtr matchTexture, photoTexture;
  Ref<GameObject> galleryItemPrefab, galleryItemContainer, photoContainer, photoPanel;
  // Seam: listAllPhotos (list of PhotoData, created empty here) and shopManagerScript
  // come with the gallery and the shop.

  // One more unit poured from tap `flavorID` (a tap index, not a flavour index).
  void addXp(int flavorID);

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
