// The normal matrix is cached with the local-to-world matrix: after any change that moves
// an object (its own values, a parent's, a new parent) it must be the inverse transpose of
// the matrix in use now, not of the one it was first worked out from.
#include <gtest/gtest.h>

#include <functional>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace ss {
namespace {

void ExpectNormalOf(const Transform& t) {
  const Matrix4x4 expected = t.localToWorldMatrix().inverse().transpose();
  const Matrix4x4& cached = t.normalMatrix();
  for (int i = 0; i < 16; ++i) EXPECT_EQ(cached.m[i], expected.m[i]) << "element " << i;
  const Matrix4x4 toLocal = t.worldToLocalMatrix();
  const Matrix4x4 inverse = t.localToWorldMatrix().inverse();
  for (int i = 0; i < 16; ++i) EXPECT_EQ(toLocal.m[i], inverse.m[i]) << "world-to-local element " << i;
}

TEST(TransformNormal, FollowsEveryChangeThatMovesTheObject) {
  Engine engine;
  struct Case {
    const char* what;
    std::function<void(Transform& parent, Transform& child, Transform& other)> change;
  };
  const Case cases[] = {
      {"own position", [](Transform&, Transform& c, Transform&) { c.SetLocalPosition({1, 2, 3}); }},
      {"own rotation", [](Transform&, Transform& c, Transform&) { c.SetLocalEulerAngles({10, 70, -20}); }},
      {"own uneven scale", [](Transform&, Transform& c, Transform&) { c.SetLocalScale({1, 4, 0.5f}); }},
      {"parent's uneven scale", [](Transform& p, Transform&, Transform&) { p.SetLocalScale({3, 1, 2}); }},
      {"parent's rotation", [](Transform& p, Transform&, Transform&) { p.SetLocalEulerAngles({0, 45, 30}); }},
      {"new parent keeping local values",
       [](Transform&, Transform& c, Transform& o) { c.SetParent(&o, /*keepWorld=*/false); }},
      {"moved new parent", [](Transform&, Transform&, Transform& o) { o.SetLocalScale({0.25f, 2, 5}); }},
  };
  GameObject* parent = GameObject::Create("parent");
  GameObject* child = GameObject::Create("child");
  GameObject* other = GameObject::Create("other");
  other->transform().SetLocalEulerAngles({30, 0, 0});
  child->transform().SetParent(&parent->transform(), false);
  ExpectNormalOf(child->transform());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Read first so a stale cache would be there to be served.
    (void)child->transform().normalMatrix();
    c.change(parent->transform(), child->transform(), other->transform());
    ExpectNormalOf(child->transform());
  }
}

}  // namespace
}  // namespace ss
