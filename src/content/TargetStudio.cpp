// The off-screen target studio and the cameras that film ice creams.
//
// The studio sits 200 units along −x, on a layer of its own: the level flow puts a copy of
// the shown cone (from conePrefabs) and of the level's target model (from iceCreams) there,
// and the target camera, which draws only that layer and only when asked, photographs
// them into the target pictures. The match, album and gallery cameras frame the cone on
// the counter and see only the creation's layers (the cone, its cream, decorations).
#include <string>

#include "content/GameLook.h"
#include "content/GameScene.h"
#include "content/TargetModels.h"
#include "core/gameManager.h"
#include "flow/LevelFlow.h"
#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTarget.h"

namespace ss {
namespace {

// Every picture frames the cone's tip (y = −10.4) up to the tallest swirl's tip, seen from
// a little above.
constexpr float kFrameCentreY = 2.5f;
constexpr float kFrameDistance = 56;
constexpr float kFramePitch = 10;
constexpr float kFrameFieldOfView = 30;
// The creation's pictures: what the card shows and the archive keeps (1024 a side, as the
// album and the gallery store them).
constexpr int kCreationPictureSize = 1024;

Camera* FramingCamera(const std::string& name, float x, unsigned cullingMask) {
  auto* obj = GameObject::Create(name);
  const Quaternion pitch = Quaternion::Euler(kFramePitch, 0, 0);
  obj->transform().SetPositionAndRotation(Vector3(x, kFrameCentreY, 0) - (pitch * Vector3::forward()) * kFrameDistance,
                                          pitch);
  auto* cam = obj->AddComponent<Camera>();
  cam->fieldOfView = kFrameFieldOfView;
  cam->cullingMask = cullingMask;
  cam->backgroundColor = look::kWall;
  cam->depth = -1;  // when one does draw every frame, the screen's camera draws after it
  return cam;
}

// One template per designed level from the baked models. Without them (missing or broken
// files, each problem logged by the loader) every level gets an empty template, so the
// game still plays and its target picture shows the cone alone.
void BuildTargetModels(GameScene& scene) {
  const std::size_t levels = scene.data.levels ? scene.data.levels->levelData.size() : 0;
  const std::shared_ptr<const TargetModelSet> models = TargetModelSet::Load(levels);
  if (!models) Log::Error("game: no target models; the target pictures show the cone alone");
  for (std::size_t i = 0; i < levels; ++i) {
    GameObject* model = models ? models->BuildTemplate(static_cast<int>(i)) : nullptr;
    if (!model) model = GameObject::Create("iceCream" + std::to_string(i + 1));
    model->SetActive(false);
    scene.gm.iceCreams.push_back(model);
  }
}

}  // namespace

void BuildTargetStudio(GameScene& scene) {
  gameManager& gm = scene.gm;
  // Cone templates: copies of the counter's cones, hidden and moved to the studio's layer
  // so the copies the flow places there show in the target camera only.
  gm.conePrefabs.clear();
  for (const Ref<GameObject>& shown : gm.cones) {
    GameObject* prefab = Instantiate(shown.get());
    prefab->SetActive(false);
    prefab->SetName(shown->name() + "Prefab");
    prefab->SetLayerRecursively(look::kStudioLayer);
    gm.conePrefabs.push_back(prefab);
  }
  gm.iceCreams.clear();
  BuildTargetModels(scene);
  for (const Ref<GameObject>& model : gm.iceCreams) model->SetLayerRecursively(look::kStudioLayer);

  // Renders only when the flow asks it to (into a picture of its own each time).
  Camera* target = FramingCamera("targetCam", -LevelFlow::kStudioOffsetX, look::LayerBit(look::kStudioLayer));
  target->SetEnabled(false);
  gm.targetCam = target;
}

void BuildCreationCameras(GameScene& scene) {
  gameManager& gm = scene.gm;
  gm.matchTexture = RenderTarget::Create(kCreationPictureSize, kCreationPictureSize);
  gm.photoTexture = RenderTarget::Create(kCreationPictureSize, kCreationPictureSize);

  // The match view draws once when the match panel opens (MatchView).
  Camera* match = FramingCamera("matchCam", 0, look::kCreationMask);
  match->targetTexture = gm.matchTexture;
  match->SetEnabled(false);
  scene.matchCam = match;

  // The album camera draws every frame while its object is shown (the decoration shows it).
  Camera* photo = FramingCamera("photoCam", 0, look::kCreationMask);
  photo->targetTexture = gm.photoTexture;
  photo->gameObject()->SetActive(false);
  gm.photoCam = photo;

  // The gallery camera is given a target and drawn once per gallery entry.
  Camera* gallery = FramingCamera("galleryCam", 0, look::kCreationMask);
  gallery->SetEnabled(false);
  gm.galleryCam = gallery;
}

}  // namespace ss
