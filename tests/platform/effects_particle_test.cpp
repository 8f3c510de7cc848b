// Particle effects: the same seed gives the same particles, an effect switches its object
// off when it is over on its own clock, every effect is one draw call however many
// particles it has, in the world and in a canvas, and in a canvas it draws between its
// siblings in their order.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/effects/ParticleEffect.h"
#include "platform/gl/NullDevice.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiBuild.h"
#include "platform/ui/UiSystem.h"

namespace ss {
namespace {

// Confetti: every random part of a particle in use (box and disc start, cone, spin,
// tumble, sway, colours), emitted both at once and over time.
void Confetti(ParticleEffect& fx, std::uint32_t seed) {
  fx.seed = seed;
  // A burst of 60 plus 240 a second for 0.5 s makes about 180 particles, under this cap, so the
  // cap does not cut the emission short.
  fx.maxParticles = 300;
  fx.burst = 60;
  fx.rate = 240;
  fx.duration = 0.5f;
  fx.emitExtents = {30, 10, 0};
  fx.emitRadius = 20;
  fx.spread = 40;
  fx.speed = {300, 900};
  fx.lifetime = {1.2f, 2.0f};
  fx.size = {14, 24};
  fx.aspect = {1.4f, 2.0f};
  fx.rotation = {0, 360};
  fx.spin = {-360, 360};
  fx.flip = {0.5f, 2};
  fx.sway = {20, 60};
  fx.gravity = {0, -900, 0};
  fx.drag = 1.2f;
  fx.colors = {Color::Hex("FF6F61"), Color::Hex("4FC3F7"), Color::Hex("FFC93C")};
}

// Compares floats exactly: the same seed and the same steps must repeat the same values, and a
// tolerance would hide a small drift.
bool Same(const Particle& a, const Particle& b) {
  return a.position == b.position && a.velocity == b.velocity && a.age == b.age && a.size == b.size &&
         a.angle == b.angle && a.flip == b.flip && a.color == b.color;
}

TEST(ParticleEffect, TheSameSeedGivesTheSameParticlesAndAnotherSeedOthers) {
  Engine engine;
  std::vector<ParticleEffect*> fx;
  for (std::uint32_t seed : {7u, 7u, 8u}) {
    GameObject* o = GameObject::Create("confetti");
    // Kept inactive while its fields are set, since activating it starts play and the burst must
    // see the finished settings.
    o->SetActive(false);
    auto* e = o->AddComponent<ParticleEffect>();
    Confetti(*e, seed);
    fx.push_back(e);
  }
  for (ParticleEffect* e : fx) {
    e->gameObject()->SetActive(true);  // plays
    // 45 steps are 0.75 s: past the 0.5 s of emission and short of the shortest life of 1.2 s, so
    // everything emitted is still alive to compare. The effect is stepped directly, without
    // ticking the engine.
    for (int i = 0; i < 45; ++i) e->Simulate(1.0f / 60);
  }
  ASSERT_GT(fx[0]->liveCount(), 60) << "the burst and the rate both emitted";
  ASSERT_EQ(fx[0]->liveCount(), fx[1]->liveCount());
  bool allSame = true, anyDiffer = false;
  for (int i = 0; i < fx[0]->liveCount(); ++i) {
    allSame = allSame && Same(fx[0]->particles()[i], fx[1]->particles()[i]);
    // The third effect may hold fewer particles, so the index is checked before it is used; a
    // missing particle counts as a difference.
    anyDiffer = anyDiffer || i >= fx[2]->liveCount() || !Same(fx[0]->particles()[i], fx[2]->particles()[i]);
  }
  EXPECT_TRUE(allSame);
  EXPECT_TRUE(anyDiffer);

  // Playing again starts over from the seed: every showing looks alike.
  std::vector<Particle> before(fx[0]->particles().begin(), fx[0]->particles().end());
  fx[0]->Play();
  for (int i = 0; i < 45; ++i) fx[0]->Simulate(1.0f / 60);
  ASSERT_EQ(static_cast<std::size_t>(fx[0]->liveCount()), before.size());
  for (std::size_t i = 0; i < before.size(); ++i) EXPECT_TRUE(Same(before[i], fx[0]->particles()[i])) << i;
}

TEST(ParticleEffect, TheEffectsOwnGeneratorLeavesTheSharedOneAlone) {
  Engine engine;
  // Taken before the effect exists, so a draw from the shared generator during creation, play or
  // simulation would show in the comparison.
  const Random::State before = Random::engine().state();
  GameObject* o = GameObject::Create("confetti");
  Confetti(*o->AddComponent<ParticleEffect>(), 3);
  o->GetComponent<ParticleEffect>()->Play();
  for (int i = 0; i < 30; ++i) o->GetComponent<ParticleEffect>()->Simulate(1.0f / 60);
  EXPECT_EQ(Random::engine().state(), before);
}

TEST(ParticleEffect, EndsOnItsOwnClockAndSwitchesItsObjectOff) {
  struct Case {
    EffectClock clock;
    float timeScale;
    EffectEnd end;
    bool over;       // after two seconds of frames
    bool activeAfter;
  };
  const Case cases[] = {
      {EffectClock::Scaled, 1, EffectEnd::Deactivate, true, false},
      {EffectClock::Scaled, 0, EffectEnd::Deactivate, false, true},  // a paused game holds it
      {EffectClock::Unscaled, 0, EffectEnd::Deactivate, true, false},
      {EffectClock::Unscaled, 1, EffectEnd::Stop, true, true},
  };
  for (const Case& c : cases) {
    // Packs the inputs into one number for the failure message: hundreds for the clock, tens for
    // the time scale (1 gives 10), units for the end.
    SCOPED_TRACE(static_cast<int>(c.clock) * 100 + static_cast<int>(c.timeScale * 10) + static_cast<int>(c.end));
    Engine engine;
    engine.timeScale = c.timeScale;
    GameObject* o = GameObject::Create("stars");
    o->SetActive(false);
    auto* fx = o->AddComponent<ParticleEffect>();
    fx->burst = 12;
    fx->lifetime = {0.6f, 0.9f};
    fx->clock = c.clock;
    fx->end = c.end;
    o->SetActive(true);
    engine.tick(1.0f / 60);
    EXPECT_TRUE(o->activeSelf());
    // Holds for a time scale of zero too: the burst comes out without any scaled time passing.
    EXPECT_EQ(fx->liveCount(), 12);
    // With the tick above, 121 frames are just over 2 s, well past the longest life of 0.9 s.
    for (int i = 0; i < 120; ++i) engine.tick(1.0f / 60);
    EXPECT_EQ(fx->finished(), c.over);
    EXPECT_EQ(o->activeSelf(), c.activeAfter);
    if (c.over) {
      EXPECT_EQ(fx->liveCount(), 0);
    }
  }
}

TEST(ParticleEffect, ALoopingFountainNeverEnds) {
  Engine engine;
  GameObject* o = GameObject::Create("shimmer");
  auto* fx = o->AddComponent<ParticleEffect>();
  fx->loop = true;
  fx->rate = 20;
  fx->lifetime = {0.3f, 0.3f};
  for (int i = 0; i < 600; ++i) engine.tick(1.0f / 60);
  EXPECT_TRUE(o->activeSelf());
  EXPECT_FALSE(fx->finished());
  EXPECT_NEAR(fx->liveCount(), 6, 1) << "20 a second living 0.3 s each";
}

TEST(ParticleEffect, FlyingParticlesAllReachTheTarget) {
  Engine engine;
  GameObject* o = GameObject::Create("coins");
  auto* fx = o->AddComponent<ParticleEffect>();
  fx->burst = 20;
  fx->homing = true;
  fx->target = {400, 900, 0};
  // A flight starts after 0.2 to 0.5 s and takes 0.4 s, so arrivals fall between about 0.6 and 0.9
  // s. The six steps after the main loop take the clock to 1.0 s, past the last of them.
  fx->homingDelay = {0.2f, 0.5f};
  fx->homingSeconds = 0.4f;
  fx->gravity = {0, -500, 0};
  fx->Play();
  float nearest = 1e9f;
  for (int i = 0; i < 54; ++i) {  // to 0.9 s, just before the last may land
    fx->Simulate(1.0f / 60);
    for (const Particle& p : fx->particles())
      if (p.flying) nearest = std::min(nearest, Vector3::Distance(p.position, fx->target));
  }
  EXPECT_LT(nearest, 60.0f) << "the flights end at the target";
  for (int i = 0; i < 6; ++i) fx->Simulate(1.0f / 60);
  EXPECT_EQ(fx->arrivals(), 20) << "every one arrived by the longest delay plus the flight";
  EXPECT_TRUE(fx->finished());
}

// Graphics owns the null device and draws to an offscreen target, so a test needs no window and
// can still read draw call, triangle and memory figures.
std::unique_ptr<Graphics> NullRenderer() {
  auto g = std::make_unique<Graphics>(std::make_unique<NullDevice>());
  g->UseOffscreenScreen(1080, 1920);
  return g;
}

TEST(ParticleEffect, InTheWorldEachEffectIsOneDrawCallWhateverItsParticles) {
  // Declared before engine, so engine is destroyed first and its effects go while the device still
  // exists.
  auto g = NullRenderer();
  Engine engine;
  GameObject* cam = GameObject::Create("camera");
  cam->transform().SetPosition({0, 0, -50});
  auto* camera = cam->AddComponent<Camera>();
  auto frame = [&] {
    engine.tick(1.0f / 60);
    g->RenderFrame();
    return g->lastFrameStats();
  };
  // The baseline, taken with just the camera in place; subtracting it leaves what the effects add.
  const FrameStats empty = frame();
  struct Case {
    int particles;
    int effects;
  };
  for (const Case c : {Case{1, 1}, Case{500, 1}, Case{200, 3}}) {
    SCOPED_TRACE(c.particles * 10 + c.effects);
    std::vector<GameObject*> made;
    for (int k = 0; k < c.effects; ++k) {
      GameObject* o = GameObject::Create("sparkles");
      o->SetActive(false);
      auto* fx = o->AddComponent<ParticleEffect>();
      fx->maxParticles = c.particles;
      fx->burst = c.particles;
      fx->size = {0.2f, 0.4f};
      fx->speed = {1, 3};
      fx->shape = ParticleShape::Circle;
      o->SetActive(true);
      made.push_back(o);
    }
    const FrameStats stats = frame();
    EXPECT_EQ(stats.drawCalls - empty.drawCalls, c.effects);
    // Two triangles a particle: the case {200, 3} adds 3 draw calls and 2 * 200 * 3 = 1200
    // triangles.
    EXPECT_EQ(stats.triangles - empty.triangles, 2 * c.particles * c.effects);
    // Removed at once, not at the end of a frame, so the next case starts from the empty scene the
    // baseline measured.
    for (GameObject* o : made) DestroyImmediate(o);
  }
  // A camera that does not see the effect's layer draws none of it.
  GameObject* o = GameObject::Create("sparkles");
  o->SetLayer(5);
  o->AddComponent<ParticleEffect>()->burst = 10;
  // Clears bit 5 alone, so the other layers stay visible to this camera.
  camera->cullingMask = ~(1u << 5);
  EXPECT_EQ(frame().drawCalls, empty.drawCalls);
}

TEST(ParticleEffect, AWorldEffectsBufferGoesWithIt) {
  auto g = NullRenderer();
  Engine engine;
  GameObject* cam = GameObject::Create("camera");
  cam->transform().SetPosition({0, 0, -50});
  cam->AddComponent<Camera>();
  auto frame = [&] {
    engine.tick(1.0f / 60);
    g->RenderFrame();
    return g->device().memory().bufferBytes;
  };
  // This first result is dropped so that buffers made on a first draw are already counted in the
  // baseline below.
  frame();
  const std::size_t before = frame();
  GameObject* o = GameObject::Create("sparkles");
  auto* fx = o->AddComponent<ParticleEffect>();
  fx->burst = 300;
  fx->maxParticles = 300;
  const std::size_t vertices = 300 * 4 * sizeof(WorldQuadVertex);
  const std::size_t drawing = frame();
  EXPECT_GE(drawing, before + vertices) << "its own vertex buffer (and the shared quad indices)";
  frame();
  EXPECT_EQ(frame(), drawing) << "rewritten in place frame after frame";
  o->SetActive(false);
  // The drop is exactly the effect's 300 * 4 vertices. It is measured from drawing, not from
  // before, because the shared quad indices may stay allocated.
  EXPECT_EQ(frame(), drawing - vertices) << "hidden, it gives its buffer back";
  o->SetActive(true);
  EXPECT_EQ(frame(), drawing);
  DestroyImmediate(o);
  EXPECT_EQ(frame(), drawing - vertices);
}

TEST(ParticleEffect, InACanvasItDrawsBetweenItsSiblingsInOneRun) {
  auto g = NullRenderer();
  Engine engine;
  Canvas* canvas = ui::CreateCanvas("canvas");
  ui::CreateImage("below", canvas->gameObject(), Color(1, 0, 0, 1), {200, 200});
  RectTransform* holder = ui::CreateRect("confetti", canvas->gameObject(), {10, 10});
  holder->gameObject()->SetActive(false);
  auto* fx = holder->gameObject()->AddComponent<ParticleEffect>();
  fx->burst = 150;
  fx->maxParticles = 150;
  fx->colors = {Color(0, 1, 0, 1)};
  // No fade and a single full green keep each particle's colour above the threshold of 200 tested
  // below.
  fx->fadeOut = 0;
  holder->gameObject()->SetActive(true);
  ui::CreateImage("above", canvas->gameObject(), Color(0, 0, 1, 1), {200, 200});

  engine.tick(1.0f / 60);
  Batch2D batch;
  batch.Begin(1080, 1920);
  UiSystem::Get().Draw(batch);
  const auto& v = batch.vertices();
  // One quad for each image and each particle gives 152 quads, or 608 vertices. The size is
  // asserted first because the colour checks index up to quad 151.
  ASSERT_EQ(v.size(), 4u * (1 + 150 + 1));
  // Reads a quad's first vertex and turns its channels into bits: red 1, green 2, blue 4. A result
  // of exactly 2 means green with neither red nor blue.
  auto colour = [&](std::size_t quad) {
    const auto& c = v[quad * 4].color;
    return (c[0] > 200 ? 1 : 0) | (c[1] > 200 ? 2 : 0) | (c[2] > 200 ? 4 : 0);
  };
  EXPECT_EQ(colour(0), 1) << "the image before it in the canvas draws first";
  for (std::size_t q = 1; q <= 150; ++q) ASSERT_EQ(colour(q), 2) << q;
  EXPECT_EQ(colour(151), 4) << "the image after it draws over it";

  // And on the device: the whole canvas, particles and both images, in one draw.
  g->RenderFrame();
  EXPECT_EQ(g->lastFrameStats().drawCalls, 1);
  EXPECT_EQ(g->lastFrameStats().triangles, 2 * 152);
}

}  // namespace
}  // namespace ss
