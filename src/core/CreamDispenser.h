#pragma once
// The soft-serve machine: a tap at `height` above the pivot and `armRadius` from its
// vertical axis circles while cream pours. Holding one or two of the three pour buttons
// emits a particle every 0.02 s into the current strand; every change of the flavour mix
// starts a new strand with its own two-colour material and skin.
#include <memory>
#include <string>
#include <vector>

#include "core/CreamStrand.h"
#include "core/config/flavorConfig.h"
#include "platform/core/Component.h"
#include "platform/math/Color.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace ss {

class CreamMachine;
class CreamRenderer;
class CreamSkin;
class GameObject;
class Transform;
class gameManager;

class CreamDispenser : public Component {
  SS_COMPONENT(CreamDispenser)
 public:
  static constexpr float kEmissionPeriod = 0.02f;
  // Taps on the machine: a level names one flavour and one target per tap.
  static constexpr int kTapCount = 3;
  static constexpr int kStrandLayer = 8;
  static constexpr float kTapOpenAngle = -30.0f;
  static constexpr float kButtonUpHeight = 12.5f;

  Ref<GameObject> creamTap;
  Ref<GameObject> creamParticlePrefab;
  Ref<GameObject> creamStrandPrefab;
  Ref<CreamRenderer> creamRenderer;
  // Off until the first drop lands, so the tap does not circle over an empty cone.
  bool allowRotation = false;
  // Tap to landing plane: how far a new drop falls. Lowered while pouring.
  float height = 0;
  // Strand diameter; also the skin's radius value.
  float thickness = 0;
  float rotationSpeed = 0;  // degrees per second
  float pourGravity = 0;
  float pourInitialSpeed = 100;
  float armRadius = 0;
  int dispenserRotations = 0;
  float coveredAngle = 0;
  std::vector<std::shared_ptr<CreamStrand>> strands;
  // Only the recorded-creation path would fill this; nothing in the game does.
  std::vector<std::shared_ptr<CreamStrand>> saveStrands;
  MaterialPtr flavorMat;
  Color color1 = Color::clear();
  Color color2 = Color::clear();
  int currentFlavorIndex = 0;
  Ref<CreamMachine> creamMachineScript;
  // Tap models (child 0 carries the renderer) and pour buttons (child 0 the image), by tap.
  std::vector<Ref<GameObject>> taps;
  std::vector<Ref<GameObject>> tapBtns;
  std::shared_ptr<flavorConfig> _flavorConfig;
  // Idle: empty. Pouring: exactly two tap indices, equal for a single flavour.
  std::vector<int> activeFlavorID;
  std::vector<Ref<GameObject>> allMeshTrans;
  Ref<gameManager> gameManagerScript;
  std::shared_ptr<CreamStrand> _currentStrand;
  std::shared_ptr<CreamStrand> _currentSaveStrand;
  MaterialPtr curFlavorMat;
  // Two mixed flavours count every second emission; this flips between 0 and 1.
  int doubleXpFlag = 0;
  bool isChinese = false;
  Ref<CreamSkin> curCreamSkin;

  bool IsPouring() const { return _isPouring; }
  // The controller told of the pour's end and its recordings: the one init found, else
  // the scene's (null when there is neither).
  gameManager* Controller() const;

  // Finds the controller, colours the taps and starts emission. Without its wiring (see
  // MissingWiring) the dispenser stays idle: every entry point below checks it again.
  void init();
  // Tap i in [0, kTapCount); any other index is ignored.
  void StartPouring(int i);
  void StopPouring(int i);
  // Completion: everything stops, the pour list is kept.
  void StopPouring();
  // Pauses emission and circling only; the pour state stays.
  void DisPouring() { _isPouring = false; }
  // Puts t at armRadius from the axis at its own height, turned by `angle` degrees about
  // the world up axis when rotation is allowed.
  void Orbit(Transform* t, float angle);
  // One mesh per strand object, named after it, holding every renderable mesh under it in
  // that object's local space; empties allMeshTrans. The dispenser keeps none of them:
  // the caller (a tool, a control) decides what to do with them.
  std::vector<MeshPtr> CombineMesh();

  // Recording, through the controller's recorder (src/core/MeshRecording.cpp). SaveSkin
  // records the current skin's strand; ManualCreate rebuilds the level's recorded strands
  // as skins.
  void SaveSkin();
  void ManualCreate();
  void StartSaveSkinData() {}
  void ReadySaveSkinData() {}
  // The creation archive, through the controller's archive port (src/core/ArchiveHooks.cpp):
  // SaveAllSkinData stores the finished strands' shown meshes and colours; LoadAllSkinData
  // rebuilds the strands of an archived level as switched-off skins under the dispenser.
  void SaveAllSkinData();
  void LoadAllSkinData(int level);

  // The emission step; the 0.02 s timer calls it. Public for tests that drive it directly.
  void generateCream();

 protected:
  void Update() override;

 private:
  // A new strand in the current mix; the caller has checked the wiring.
  void updateCreamStrand();
  void CreateCreamStrand();
  // The flavour index of every tap for the current level; null without the controller or
  // its level.
  const std::vector<int>* LevelFlavors() const;
  // What the pour needs and lacks (the controller, the level's flavour per tap within the
  // flavour list, the controller's tally per tap), or empty when the wiring is whole.
  std::string MissingWiring() const;
  // True when the wiring is whole. Otherwise stops a pour in progress and logs why, once
  // until the wiring is whole again: a press or a frame that finds it broken says nothing.
  bool Wired();
  // Logs "CreamDispenser on <object>: <what>" unless `reported` is set, then sets it.
  void ReportOnce(bool& reported, const std::string& what);
  // Opens (tilted, button sunk) or closes (upright, button raised) tap i.
  void SetTapOpen(int i, bool open);
  void CloseTapsNotPouring();

  bool _isPouring = false;
  // Each broken piece of wiring is logged once, not per press or per emission.
  bool _idleReported = false;
  bool _badTapReported = false;
  bool _noDropTemplateReported = false;
  bool _noStrandTemplateReported = false;
};

}  // namespace ss
