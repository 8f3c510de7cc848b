#include "content/ConeCatalog.h"

#include <string>

#include "core/cone.h"

namespace ss {

const char* ConeTierName(int tier) {
  static const char* const kNames[coneConfig::kTierCount] = {"classic", "coloured", "epic", "premium"};
  return tier >= 0 && tier < coneConfig::kTierCount ? kNames[tier] : "";
}

WaferConeStyle ConeStyle(const coneData& data, const ConeGeometry& geometry) {
  WaferConeStyle style;
  style.wafer = data.waferColor;
  style.ridge = data.patternColor;
  style.rim = data.rimColor;
  style.rimRadius = geometry.rimRadius;
  style.depth = geometry.depth;
  return style;
}

GameObject* BuildCatalogCone(const coneConfig& cones, int index, const ConeGeometry& geometry, GameObject* parent) {
  if (index < 0 || static_cast<std::size_t>(index) >= cones.coneData.size()) return nullptr;
  const std::string name = "cone" + std::to_string(index);
  GameObject* obj =
      BuildWaferCone(name.c_str(), ConeStyle(cones.coneData[static_cast<std::size_t>(index)], geometry), parent);
  // Whatever holds the cone (the counter, a customer's hand) goes by its tip.
  auto* base = GameObject::Create("base", obj);
  base->transform().SetLocalPosition({0, -geometry.depth, 0});
  obj->AddComponent<cone>()->baseT = base;
  return obj;
}

}  // namespace ss
