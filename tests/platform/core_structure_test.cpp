// The engine's structure version moves with every change to which objects and components
// exist and take part (what caches of the tree, such as the UI's hit list, depend on),
// and stays put for changes that leave the tree as it is.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/core/Engine.h"

namespace ss {
namespace {

class Marker final : public Component {
  SS_COMPONENT(Marker)
};

TEST(StructureVersion, MovesWithTheTreeAndOnlyWithIt) {
  Engine engine;
  GameObject* parent = GameObject::Create("parent");
  GameObject* child = GameObject::Create("child", parent);
  GameObject* other = GameObject::Create("other");
  Marker* marker = child->AddComponent<Marker>();
  Transform& place = other->transform();
  struct Case {
    const char* name;
    std::function<void()> change;
    bool moves;
  };
  const std::vector<Case> cases = {
      {"object made", [] { GameObject::Create("made"); }, true},
      {"component added", [&] { other->AddComponent<Marker>(); }, true},
      {"child deactivated", [&] { child->SetActive(false); }, true},
      {"child activated", [&] { child->SetActive(true); }, true},
      {"parent deactivated", [&] { parent->SetActive(false); }, true},
      {"parent activated", [&] { parent->SetActive(true); }, true},
      {"component disabled", [&] { marker->SetEnabled(false); }, true},
      {"component enabled", [&] { marker->SetEnabled(true); }, true},
      {"re-parented", [&] { child->transform().SetParent(&other->transform(), false); }, true},
      {"component destroyed at once", [&] { DestroyImmediate(marker); }, true},
      {"object destroyed at once", [&] { DestroyImmediate(parent); }, true},
      {"moved in space", [&] { place.SetPosition(Vector3(1, 2, 3)); }, false},
      {"looked up", [&] { (void)child->GetComponent<Marker>(); }, false},
      {"activated again while active", [&] { other->SetActive(true); }, false},
      {"queued for the end of the frame", [&] { Destroy(child); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::uint64_t before = engine.structureVersion();
    c.change();
    EXPECT_EQ(engine.structureVersion() != before, c.moves);
  }
  // The queued removal happens at the end of the frame, and moves it then.
  const std::uint64_t before = engine.structureVersion();
  engine.tick(1.0f / 60);
  EXPECT_NE(engine.structureVersion(), before);
}

}  // namespace
}  // namespace ss
