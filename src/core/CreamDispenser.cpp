/*
 * Pours cream from the taps: a press puts a pair of taps in activeFlavorID and starts a new
 * strand, and a repeating timer then releases drops at the circling tap and reports the flavours
 * to the controller. init starts that timer; StartPouring and StopPouring switch _isPouring, which
 * Update and generateCream test before doing anything. During a pour the pair has two entries,
 * equal when one flavour flows. Wired guards the flavour lookups, and if something is missing it
 * ends the pour and logs the reason. CombineMesh finally turns the strands into meshes.
 */
#include "core/CreamDispenser.h"

#include <algorithm>

#include "core/CreamMachine.h"
#include "core/CreamParticle.h"
#include "core/CreamRenderer.h"
#include "core/gameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "skin/CreamSkin.h"

namespace ss {

void CreamDispenser::init() {
  isChinese = true;
  GameObject* managerObj = GameObject::FindWithTag("manager");
  gameManagerScript = managerObj ? managerObj->GetComponent<gameManager>() : nullptr;
  // Without its wiring the dispenser never starts emitting; init is where it is wired.
  if (!Wired()) return;
  if (GameObject* tap = creamTap.get())
    tap->transform().SetPosition(transform().position() + Vector3(0, height, 0) + armRadius * Vector3::forward());

  // Wired has just passed, so the list exists and its first kTapCount entries are valid flavour
  // numbers. taps and tapBtns aren't part of that check, hence the tests in the loop.
  const std::vector<int>& flavors = *LevelFlavors();
  for (int i = 0; i < kTapCount; ++i) {
    const flavorData& f = _flavorConfig->flavorData[static_cast<std::size_t>(flavors[static_cast<std::size_t>(i)])];
    if (i < static_cast<int>(taps.size()) && taps[static_cast<std::size_t>(i)]) {
      Transform& model = taps[static_cast<std::size_t>(i)]->transform();
      if (model.childCount() > 0)
        if (auto* r = model.GetChild(0)->gameObject().GetComponent<MeshRenderer>()) r->material()->SetColor(f.tapColor);
    }
    if (i < static_cast<int>(tapBtns.size()) && tapBtns[static_cast<std::size_t>(i)]) {
      Transform& btn = tapBtns[static_cast<std::size_t>(i)]->transform();
      if (btn.childCount() > 0)
        if (auto* img = btn.GetChild(0)->gameObject().GetComponent<Image>()) img->SetColor(f.tapBtnColor);
      // The name label isn't under the button: it is the second child of the button's parent.
      if (Transform* slot = btn.parent(); slot && slot->childCount() > 1)
        if (auto* label = slot->GetChild(1)->gameObject().GetComponent<Label>())
          label->SetText(isChinese ? f.flavorNameCN : f.flavorName);
    }
  }
  strands.clear();
  // The timer runs from here on whether or not cream flows; generateCream returns at once while
  // nothing is poured.
  InvokeRepeating([this] { generateCream(); }, kEmissionPeriod, kEmissionPeriod);
}

// Gives a pointer into the controller's own data, indexed by tap, or null when there is no level
// to read. The length isn't checked here but in MissingWiring.
const std::vector<int>* CreamDispenser::LevelFlavors() const {
  const gameManager* gm = gameManagerScript.get();
  if (!gm) return nullptr;
  if (gm->proceduralLvl) return &gm->proceduralFlavors;
  if (!gm->_levelConfig || gm->levelId < 0 ||
      static_cast<std::size_t>(gm->levelId) >= gm->_levelConfig->levelData.size())
    return nullptr;
  return &gm->_levelConfig->levelData[static_cast<std::size_t>(gm->levelId)].flavors;
}

// The order of the tests matters, as the earlier ones make the later dereferences valid. The first
// thing missing is returned as text; an empty text means all is in place.
std::string CreamDispenser::MissingWiring() const {
  const gameManager* gm = gameManagerScript.get();
  if (!gm) return "no gameManager on an object tagged \"manager\"";
  if (!gm->proceduralLvl) {
    if (!gm->_levelConfig) return "the controller has no level list";
    if (!LevelFlavors())
      return "level " + std::to_string(gm->levelId) + " is past the " +
             std::to_string(gm->_levelConfig->levelData.size()) + " designed levels";
  }
  const std::vector<int>& flavors = *LevelFlavors();
  if (flavors.size() < static_cast<std::size_t>(kTapCount))
    return "the level has " + std::to_string(flavors.size()) + " flavours for " + std::to_string(kTapCount) + " taps";
  if (!_flavorConfig) return "no flavour list";
  for (int tap = 0; tap < kTapCount; ++tap) {
    int f = flavors[static_cast<std::size_t>(tap)];
    if (f < 0 || static_cast<std::size_t>(f) >= _flavorConfig->flavorData.size())
      return "flavour " + std::to_string(f) + " of tap " + std::to_string(tap) + " is past the " +
             std::to_string(_flavorConfig->flavorData.size()) + " flavours of the list";
  }
  // generateCream passes tap numbers to addXp, so a tally is required for each tap.
  if (gm->curTargets.size() < static_cast<std::size_t>(kTapCount))
    return "the controller keeps a tally for " + std::to_string(gm->curTargets.size()) + " of the " +
           std::to_string(kTapCount) + " taps";
  return {};
}

bool CreamDispenser::Wired() {
  std::string why = MissingWiring();
  if (why.empty()) {
    // A passed check re-arms the report, so a later break is logged again, once.
    _idleReported = false;
    return true;
  }
  if (_isPouring || !activeFlavorID.empty()) {
    // This overload must stay free of any Wired call, unlike StopPouring(int): with _isPouring
    // still set, the two could call each other without end.
    StopPouring();
    activeFlavorID.clear();
  }
  ReportOnce(_idleReported, why + "; the dispenser stays idle");
  return false;
}

void CreamDispenser::ReportOnce(bool& reported, const std::string& what) {
  if (reported) return;
  reported = true;
  Log::Error("CreamDispenser on \"" + gameObject()->name() + "\": " + what);
}

gameManager* CreamDispenser::Controller() const {
  if (gameManager* gm = gameManagerScript.get()) return gm;
  return gameManager::Instance.get();
}

void CreamDispenser::Update() {
  if (!_isPouring || !Wired()) return;
  float step = rotationSpeed * Time::deltaTime();
  coveredAngle += step;
  if (coveredAngle > 360.0f) {
    // The excess is dropped: the count follows pouring time, not exact turns.
    ++dispenserRotations;
    coveredAngle = 0;
  }
  if (GameObject* tap = creamTap.get()) Orbit(&tap->transform(), step);
}

void CreamDispenser::Orbit(Transform* t, float angle) {
  if (!t) return;
  Vector3 c = transform().position();
  Vector3 p = t->position();
  // b lies on the dispenser's vertical axis at the tap's own height. Placing the tap exactly
  // armRadius from it each time keeps rounding from moving it in or out; with allowRotation off,
  // that is all that happens.
  Vector3 b(c.x, p.y, c.z);
  Vector3 d = (p - b).normalized();
  if (allowRotation) d = Quaternion::AngleAxis(angle, Vector3::up()) * d;
  t->SetPosition(b + armRadius * d);
}

void CreamDispenser::generateCream() {
  if (!_isPouring || !Wired()) return;
  gameManager* gm = gameManagerScript.get();
  int a0 = activeFlavorID[0], a1 = activeFlavorID[1];
  // Both kinds of pour make the same number of addXp calls over two emissions. In four emissions
  // the pair 0, 0 makes four calls for tap 0, while 0, 1 makes two for each, because doubleXpFlag
  // lets a mix count only every second time.
  if (a0 == a1) {
    gm->addXp(a0);
  } else if (doubleXpFlag == 1) {
    doubleXpFlag = 0;
  } else {
    doubleXpFlag = 1;
    gm->addXp(a0);
    gm->addXp(a1);
  }

  GameObject* dropTemplate = creamParticlePrefab.get();
  if (!dropTemplate) {
    ReportOnce(_noDropTemplateReported, "no drop template; the pour makes no drops");
    return;
  }
  GameObject* tap = creamTap.get();
  Vector3 at = tap ? tap->transform().position() : transform().position();
  GameObject* drop = Instantiate(dropTemplate, at, Quaternion::identity());
  if (!drop) return;
  // The drop gets its values while still inactive, before SetActive below. maxDistance is the
  // height at this moment, so drops made after height has shrunk fall less far.
  if (auto* particle = drop->GetComponent<CreamParticle>()) {
    particle->fallInitialSpeed = pourInitialSpeed;
    particle->fallAcceleration = pourGravity;
    particle->dispenser = this;
    particle->maxDistance = height;
    if (_currentStrand) _currentStrand->Particles.push_back(particle);
  }
  drop->SetActive(true);  // templates are kept inactive; their copies start inactive too
  // Per 360° turned this lowers the landing plane by one thickness per emission per
  // frame, so each turn lands on top of the last.
  height += thickness * (rotationSpeed * Time::deltaTime() / -360.0f);
}

void CreamDispenser::updateCreamStrand() {
  const std::vector<int>& flavors = *LevelFlavors();
  auto colorOf = [&](int tap) {
    return _flavorConfig->flavorData[static_cast<std::size_t>(flavors[static_cast<std::size_t>(tap)])].creamColor;
  };
  color1 = colorOf(activeFlavorID[0]);
  color2 = colorOf(activeFlavorID[1]);
  // Each strand gets a material of its own, since recolouring a shared one would change the
  // strands already poured. It must be ready before CreateCreamStrand, which puts it on the
  // renderer.
  curFlavorMat = flavorMat ? std::make_shared<Material>(*flavorMat) : std::make_shared<Material>();
  curFlavorMat->SetColor("_Color1", color1);
  curFlavorMat->SetColor("_Color2", color2);
  CreateCreamStrand();
  for (int t : activeFlavorID) SetTapOpen(t, true);
  CloseTapsNotPouring();
}

void CreamDispenser::SetTapOpen(int i, bool open) {
  auto idx = static_cast<std::size_t>(i);
  if (idx < taps.size())
    if (GameObject* tap = taps[idx].get())
      Tweens::Rotate(tap->transform(), Vector3(open ? kTapOpenAngle : 0.0f, 0, 0), 0.5f, RotateMode::Shortest);
  if (idx < tapBtns.size())
    if (GameObject* btn = tapBtns[idx].get())
      Tweens::MoveLocalY(btn->transform(), open ? 0.0f : kButtonUpHeight, 0.25f);
}

void CreamDispenser::CloseTapsNotPouring() {
  for (int i = 0; i < static_cast<int>(taps.size()); ++i)
    if (std::find(activeFlavorID.begin(), activeFlavorID.end(), i) == activeFlavorID.end()) SetTapOpen(i, false);
}

void CreamDispenser::CreateCreamStrand() {
  GameObject* strandTemplate = creamStrandPrefab.get();
  if (!strandTemplate) {
    ReportOnce(_noStrandTemplateReported, "no strand template; the pour makes no strands");
    return;
  }
  GameObject* obj = Instantiate(strandTemplate, transform().position(), Quaternion::identity(), &transform());
  if (!obj) return;
  allMeshTrans.push_back(obj);
  obj->SetLayerRecursively(kStrandLayer);
  curCreamSkin = obj->GetComponent<CreamSkin>();
  if (auto* r = obj->GetComponent<MeshRenderer>()) r->SetSharedMaterial(curFlavorMat);
  if (CreamSkin* skin = curCreamSkin.get()) {
    skin->radius = thickness;
    // The renderer pairs skin k with strand k, so a skin goes in even if the renderer
    // is missing at this moment only in broken scenes.
    if (CreamRenderer* r = creamRenderer.get()) r->creamSkins.push_back(skin);
  }
  // From here on generateCream adds its drops to this strand; earlier strands keep theirs in
  // strands.
  _currentStrand = std::make_shared<CreamStrand>();
  strands.push_back(_currentStrand);
  obj->SetActive(true);
}

void CreamDispenser::StartPouring(int i) {
  if (i < 0 || i >= kTapCount) {
    ReportOnce(_badTapReported, "no tap " + std::to_string(i) + " (taps are 0 to " + std::to_string(kTapCount - 1) +
                                    "); the press is ignored");
    return;
  }
  if (!Wired()) return;
  CreamMachine* machine = creamMachineScript.get();
  if (machine && machine->iceCreamCompleted) return;
  if (machine) machine->_isExecuting = true;
  currentFlavorIndex = i;
  // Keeps the last two presses, with a lone press counted twice: from empty, tap 1 gives 1, 1;
  // then tap 2 gives 1, 2; then tap 0 gives 2, 0.
  if (activeFlavorID.empty())
    activeFlavorID.push_back(i);
  else
    activeFlavorID.erase(activeFlavorID.begin());
  activeFlavorID.push_back(i);
  updateCreamStrand();
  // Set last, once the pair has its two entries, because generateCream reads both without testing
  // the size.
  _isPouring = true;
}

// Letting go of one flavour of a mix gives both places to the other and starts a new strand: 1, 2
// without 1 becomes 2, 2. Letting go of 2 then ends the pour. A tap already pushed out of the pair
// leaves it unchanged.
void CreamDispenser::StopPouring(int i) {
  if (!Wired()) return;
  auto n = std::count(activeFlavorID.begin(), activeFlavorID.end(), i);
  if (n >= 2) {
    activeFlavorID.clear();
    if (CreamMachine* machine = creamMachineScript.get()) machine->_isExecuting = false;
    _isPouring = false;
  } else if (n == 1) {
    activeFlavorID.erase(std::find(activeFlavorID.begin(), activeFlavorID.end(), i));
    activeFlavorID.push_back(activeFlavorID.front());
    updateCreamStrand();
  }
  CloseTapsNotPouring();
}

void CreamDispenser::StopPouring() {
  if (CreamMachine* machine = creamMachineScript.get()) machine->_isExecuting = false;
  for (int i = 0; i < static_cast<int>(taps.size()); ++i) SetTapOpen(i, false);
  _isPouring = false;
}

// Makes one mesh for each strand object that still exists, in the order they were created. Parts
// are brought into the strand's own space, so their offsets from it are kept. The list is emptied
// at the end, so a second call returns nothing until new strands are poured.
std::vector<MeshPtr> CreamDispenser::CombineMesh() {
  std::vector<MeshPtr> out;
  for (auto& ref : allMeshTrans) {
    GameObject* s = ref.get();
    if (!s) continue;  // a strand object removed since: nothing to combine
    Matrix4x4 toLocal = s->transform().worldToLocalMatrix();
    std::vector<CombineInstance> entries;
    for (MeshFilter* f : s->GetComponentsInChildren<MeshFilter>(true)) {
      CombineInstance e;
      if (f->gameObject()->GetComponent<MeshRenderer>()) {
        e.mesh = f->sharedMesh();
        e.transform = toLocal * f->transform().localToWorldMatrix();
      }
      entries.push_back(std::move(e));
    }
    auto combined = std::make_shared<Mesh>(s->name());
    combined->CombineMeshes(entries, true, true);
    out.push_back(std::move(combined));
  }
  allMeshTrans.clear();
  return out;
}

}  // namespace ss
