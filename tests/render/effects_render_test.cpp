// Particle effects on the GL device: a world effect's quads face the camera from any side
// and tint by their colour, shapes and pictures alike.
#include <gtest/gtest.h>

#include "platform/effects/EffectSprites.h"
#include "platform/effects/ParticleEffect.h"
#include "render/RenderFixture.h"

namespace ss::test {
namespace {

class EffectRender : public RenderTest {
 protected:
  // A still cluster of particles at the origin, already played.
  ParticleEffect* Cluster(Color colour, SpritePtr sprite) {
    GameObject* o = GameObject::Create("sparkles");
    auto* fx = o->AddComponent<ParticleEffect>();
    fx->burst = 40;
    fx->speed = {0, 0};
    fx->lifetime = {10, 10};
    fx->size = {0.9f, 0.9f};
    fx->emitRadius = 0.15f;
    fx->shape = ParticleShape::Circle;
    fx->colors = {colour};
    fx->sprite = std::move(sprite);
    engine_->tick(1.0f / 60);
    return fx;
  }
};

TEST_F(EffectRender, QuadsFaceTheCameraFromEverySide) {
  struct Case {
    Vector3 eye;
    bool textured;
  };
  const Case cases[] = {{{0, 0, -5}, false}, {{5, 0, 0}, false}, {{0, 5, -0.01f}, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.eye.x * 100 + c.eye.y * 10 + (c.textured ? 1 : 0));
    Camera* camera = AddCamera(c.eye);
    camera->transform().LookAt({0, 0, 0});
    ParticleEffect* fx = Cluster(Color(1, 0.8f, 0.2f, 1), c.textured ? effects::GlowSprite() : nullptr);
    const Texture2D picture = Frame();
    const RegionColor middle = Mean(picture, kSize / 2 - 2, kSize / 2 - 2, 4, 4);
    const RegionColor corner = Mean(picture, 0, 0, 4, 4);
    EXPECT_GT(middle.r, 0.8f) << "the cluster shows in the middle, tinted";
    EXPECT_LT(middle.b, 0.45f);
    EXPECT_TRUE(Near(corner, Color(0.1f, 0.2f, 0.3f, 1))) << "and nothing around it";
    DestroyImmediate(fx->gameObject());
    DestroyImmediate(camera->gameObject());
  }
}

}  // namespace
}  // namespace ss::test
