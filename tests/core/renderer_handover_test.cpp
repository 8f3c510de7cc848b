// The renderer's hand-over reads only particles that can still move, and the skins it
// feeds show the tube a whole rebuild of their particles gives, bit for bit.
#include <cstring>
#include <vector>

#include "PourFixture.h"
#include "skin/CreamSkinBuilder.h"

namespace ss::test {
namespace {

bool SameBits(const std::vector<Vector3>& a, const std::vector<Vector3>& b) {
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(Vector3)) == 0);
}

class HandOverTest : public PourFixture {
 protected:
  void SetUp() override {
    PourFixture::SetUp();
    dispenser->gameManagerScript = gm;  // no emission timer: the test emits itself
    engine.tick(0.02f);
  }
  std::vector<Vector3> PositionsOf(std::size_t strand) {
    std::vector<Vector3> out;
    for (auto& p : dispenser->strands[strand]->Particles) out.push_back(p->transform().position());
    return out;
  }
  // The mesh a fresh builder makes of the skin's particles with the skin's values.
  MeshPtr WholeBuild(CreamSkin& skin) {
    CreamSkinShape shape;
    shape.RenderMode = skin.RenderMode;
    shape.OutlineMesh = skin.OutlineMesh.get();
    shape.outLineMeshRadiusMultiplier = skin.outLineMeshRadiusMultiplier;
    shape.debugMode = skin.debugMode;
    shape.capTail = skin.capTail;
    shape.capHead = skin.capHead;
    shape.sides = skin.sides;
    shape.longitudinalResolution = skin.longitudinalResolution;
    shape.radius = skin.radius;
    CreamSkinBuilder builder;
    const Transform& t = skin.transform();
    return builder.Generate(shape, skin.particles, t.localToWorldMatrix(), t.worldToLocalMatrix(), nullptr);
  }
  // One frame of pouring: a drop at the circling tap. The hand-over happens before or
  // after the drops move within the frame, so the skin holds one of the two.
  void PourFrame(bool emit) {
    if (emit) {
      dispenser->generateCream();
      angle += 0.15f;
      dispenser->creamTap->transform().SetPosition({1.2f * std::cos(angle), 4, 1.2f * std::sin(angle)});
    }
    std::vector<std::vector<Vector3>> before;
    for (std::size_t k = 0; k < dispenser->strands.size(); ++k) before.push_back(PositionsOf(k));
    engine.tick(0.02f);
    for (std::size_t k = 0; k < dispenser->strands.size(); ++k) {
      const auto& got = renderer->creamSkins[k]->particles;
      EXPECT_TRUE(SameBits(got, before[k]) || SameBits(got, PositionsOf(k))) << "strand " << k;
    }
  }
  float angle = 0;
};

TEST_F(HandOverTest, SkinsShowWhatAWholeRebuildGivesWhileOnlyTheFallingTailIsRead) {
  dispenser->StartPouring(0);
  std::int64_t resumed = 0;
  for (int f = 0; f < 240; ++f) {
    if (f == 120) dispenser->StartPouring(1);  // a second strand, the first one settling
    std::vector<std::int64_t> builds;
    for (auto& s : renderer->creamSkins) builds.push_back(s->buildCount());
    PourFrame(true);
    for (std::size_t k = 0; k < renderer->creamSkins.size(); ++k) {
      CreamSkin& skin = *renderer->creamSkins[k];
      if (k >= builds.size() || skin.buildCount() == builds[k]) continue;
      const MeshPtr& shown = skin.gameObject()->GetComponent<MeshFilter>()->sharedMesh();
      const MeshPtr whole = WholeBuild(skin);
      ASSERT_EQ(!shown, !whole) << "frame " << f;
      if (!shown) continue;
      ASSERT_EQ(shown->vertexCount(), whole->vertexCount()) << "frame " << f;
      EXPECT_EQ(std::memcmp(shown->vertices().data(), whole->vertices().data(), whole->vertices().size() * sizeof(Vector3)), 0)
          << "frame " << f << " strand " << k;
      EXPECT_EQ(std::memcmp(shown->normals().data(), whole->normals().data(), whole->normals().size() * sizeof(Vector3)), 0)
          << "frame " << f << " strand " << k;
      EXPECT_EQ(std::memcmp(shown->uv().data(), whole->uv().data(), whole->uv().size() * sizeof(Vector2)), 0);
      EXPECT_EQ(shown->GetIndices(0), whole->GetIndices(0));
      if (static_cast<std::size_t>(skin.lastBuildParticles()) < skin.particles.size()) ++resumed;
    }
  }
  EXPECT_GT(resumed, 10) << "a growing strand's builds resume from its falling tail";
  // Pouring: the first strand, all landed, is not read at all; the second only from its
  // first falling drop.
  const std::size_t poured = dispenser->strands[0]->Particles.size() + dispenser->strands[1]->Particles.size();
  EXPECT_LT(renderer->particlesReadLastFrame(), poured / 4);
  // Everything landed: nothing is read, and the skins keep their meshes.
  for (int f = 0; f < 120; ++f) PourFrame(false);
  const std::int64_t skipped = renderer->creamSkins[0]->skippedBuildCount();
  PourFrame(false);
  EXPECT_EQ(renderer->particlesReadLastFrame(), 0u);
  for (int f = 0; f < 20; ++f) PourFrame(false);
  EXPECT_GT(renderer->creamSkins[0]->skippedBuildCount(), skipped);
  for (std::size_t k = 0; k < 2; ++k) EXPECT_TRUE(SameBits(renderer->creamSkins[k]->particles, PositionsOf(k)));
}

TEST_F(HandOverTest, AListChangedByAnotherWriterIsHandedOverAfresh) {
  dispenser->StartPouring(0);
  for (int f = 0; f < 60; ++f) PourFrame(true);
  for (int f = 0; f < 60; ++f) PourFrame(false);
  CreamSkin& skin = *renderer->creamSkins[0];
  skin.particles.pop_back();  // someone else shortened the list
  PourFrame(false);
  EXPECT_TRUE(SameBits(skin.particles, PositionsOf(0)));
  for (int f = 0; f < 12; ++f) PourFrame(false);
  const MeshPtr whole = WholeBuild(skin);
  EXPECT_EQ(skin.gameObject()->GetComponent<MeshFilter>()->sharedMesh()->vertices().size(), whole->vertices().size());
}

}  // namespace
}  // namespace ss::test
