/*
 * Turns catalogue entries into the style that BuildWaferCone models, and from that style into
 * scene objects or a comparable text. ConeStyle is the shared step: BuildCatalogCone passes its
 * result to the mesh builder, while ConeDesignText writes it out field by field. A look field
 * added to ConeStyle must therefore be added to the text too, or cones differing only there would
 * compare as equal.
 */
#include "content/ConeCatalog.h"

#include <cstdint>
#include <cstdio>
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
  // The designer data are checked when they load (ConfigValidator); a name the model does
  // not know keeps the classic piece.
  if (!data.profilePoints.empty()) style.profile = data.profilePoints;
  style.facets = data.facets;
  style.flutes = data.flutes;
  style.pattern = ConePatternFromName(data.pattern).value_or(ConePattern::Waffle);
  style.repeat = data.patternRepeat;
  style.colors = data.colors;
  style.gradient = data.gradient;
  style.speckles = data.speckles;
  style.glow = data.glow;
  style.gloss = data.gloss;
  style.shine = data.shine;
  style.rimStyle = ConeRimFromName(data.rim).value_or(ConeRim::Rolled);
  style.dipColor = data.dipColor;
  style.dipDepth = data.dipDepth;
  style.drips = data.drips;
  style.sprinkles = data.sprinkles;
  style.gems = data.gems;
  style.gemCount = data.gemCount;
  style.gemShape = GemShapeFromName(data.gemShape).value_or(GemShape::Gem);
  // The scatter follows the cone's name: the same cone looks the same every time.
  std::uint32_t seed = 2166136261u;
  // FNV-1a over the name's bytes, wrapping at 32 bits. The unsigned char keeps bytes above 127
  // from sign-extending into the upper bits; an empty name leaves the starting value.
  for (unsigned char c : data.coneName) seed = (seed ^ c) * 16777619u;
  style.seed = seed;
  return style;
}

std::string ConeDesignText(const coneData& data) {
  // Going through the style lets fallbacks compare as what they become: an unknown pattern name
  // gives the same text as "waffle". The default geometry is used, and size stays out of the text.
  const WaferConeStyle s = ConeStyle(data);
  std::string t;
  auto num = [&t](float v) {
    char buf[32];
    // Six significant digits: 0.1f gives "0.1,", and values differing only beyond that count as
    // equal.
    std::snprintf(buf, sizeof buf, "%.6g,", static_cast<double>(v));
    t += buf;
  };
  auto colours = [&t](const std::vector<Color>& list) {
    // The brackets keep adjoining lists apart, so a colour moved from one list to the next changes
    // the text.
    t += "[";
    for (Color c : list) t += c.ToHex() + ",";
    t += "]";
  };
  t += s.wafer.ToHex() + "," + s.ridge.ToHex() + "," + s.rim.ToHex() + ";";
  for (Vector2 p : s.profile) num(p.x), num(p.y);
  t += ";" + std::to_string(s.facets) + "," + std::to_string(s.flutes) + "," +
       std::to_string(static_cast<int>(s.pattern)) + ",";
  num(s.repeat.x), num(s.repeat.y);
  colours(s.colors), colours(s.gradient), colours(s.speckles);
  num(s.glow), num(s.gloss), num(s.shine);
  t += std::to_string(static_cast<int>(s.rimStyle)) + "," + s.dipColor.ToHex() + ",";
  num(s.dipDepth);
  t += std::to_string(s.drips) + ",";
  colours(s.sprinkles), colours(s.gems);
  // Not the scatter's seed: two cones of one design look alike whatever their names.
  t += std::to_string(s.gemCount) + "," + std::to_string(static_cast<int>(s.gemShape));
  return t;
}

GameObject* BuildCatalogCone(const coneConfig& cones, int index, const ConeGeometry& geometry, GameObject* parent,
                             ConePaint paint) {
  // The negative test comes first, since the cast would turn -1 into a huge index.
  if (index < 0 || static_cast<std::size_t>(index) >= cones.coneData.size()) return nullptr;
  const std::string name = "cone" + std::to_string(index);
  GameObject* obj = BuildWaferCone(name.c_str(), ConeStyle(cones.coneData[static_cast<std::size_t>(index)], geometry),
                                   parent, paint);
  // Whatever holds the cone (the counter, a customer's hand) goes by its tip.
  auto* base = GameObject::Create("base", obj);
  // The wall's height at depth fraction 1 is exactly -depth, so the default size puts this at y =
  // -10.4.
  base->transform().SetLocalPosition({0, -geometry.depth, 0});
  obj->AddComponent<cone>()->baseT = base;
  return obj;
}

}  // namespace ss
