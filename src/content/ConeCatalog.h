#pragma once
// The shop's cones as scene objects: each catalogue entry (config/cones.json) built as the
// lathe wafer cone (ConeModel.h) in that entry's colours, with the `cone` component and
// its base child marking the tip.
#include <string>

#include "content/ConeModel.h"
#include "core/config/coneConfig.h"
#include "platform/core/GameObject.h"

namespace ss {

// The size of a cone on the counter; the catalogue gives only colours.
struct ConeGeometry {
  float rimRadius = 4.0f;
  float depth = 10.4f;
};

// "classic", "coloured", "epic", "premium"; "" for a tier past them.
const char* ConeTierName(int tier);

// The wafer style of one entry at the given size.
WaferConeStyle ConeStyle(const coneData& data, const ConeGeometry& geometry = {});

// Everything a cone's look is made from, as text: two cones with the same text look the
// same (only where their sprinkles fall, which their names seed, may differ).
std::string ConeDesignText(const coneData& data);

// Cone `index` of the catalogue (nullptr when out of range), named "cone<index>": the
// wafer cone with its rim at the object's y = 0, a `cone` component and a "base" child at
// the tip (y = −depth) as its baseT. Active, or inactive with its wall painted when first
// shown (ConePaint::WhenShown).
GameObject* BuildCatalogCone(const coneConfig& cones, int index, const ConeGeometry& geometry = {},
                             GameObject* parent = nullptr, ConePaint paint = ConePaint::Now);

}  // namespace ss
