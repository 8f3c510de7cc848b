/*
 * Casts one ray per attempt and counts only the copies that Instantiate really returned.
 */
#include "meta/scatterScript.h"

#include "platform/core/Random.h"
#include "platform/physics/Physics.h"

namespace ss {

int scatterScript::spawnObjs() {
  int made = 0;
  GameObject* model = strewnTemplate.get();
  for (int k = 0; static_cast<float>(k) < iteration; ++k) {
    const Vector2 p = Random::insideUnitCircle() * scatterRadius;
    // The disc's y becomes world z, so the disc stays level however this object is turned.
    const Vector3 origin = transform().position() + Vector3(p.x, 0, p.y);
    RaycastHit hit;
    if (!Physics::Raycast(origin, Vector3::down(), hit)) continue;
    const float a = Random::Range(minRot, maxRot);
    const float b = Random::Range(minRot, maxRot);
    const float c = Random::Range(minRot, maxRot);
    const float scale = Random::Range(minScale, maxScale);
    // Checked after the draws, so a missing template makes nothing yet still advances the
    // generator.
    if (!model) continue;
    GameObject* parentObj = parent.get();
    GameObject* copy =
        Instantiate(model, hit.point, Quaternion::Euler(a, b, c), parentObj ? &parentObj->transform() : nullptr);
    if (!copy) continue;
    // Multiplies the copy's own scale, which keeps its proportions.
    copy->transform().SetLocalScale(copy->transform().localScale() * scale);
    copy->SetActive(true);
    ++made;
  }
  return made;
}

}  // namespace ss
