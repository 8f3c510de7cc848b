// Strand ↔ skin pairing and mesh combining.
#include "PourFixture.h"

namespace ss::test {
namespace {

class RendererTest : public PourFixture {
 protected:
  void SetUp() override {
    PourFixture::SetUp();
    dispenser->gameManagerScript = gm;  // no emission timer: the tests emit themselves
    engine.tick(0.02f);                 // the renderer starts with an empty list before any pour
  }
  // Pours `n` drops into a new strand of tap `tap` (emitting directly, no timer).
  void Pour(int tap, int n) {
    dispenser->StartPouring(tap);
    for (int i = 0; i < n; ++i) {
      dispenser->generateCream();
      dispenser->creamTap->transform().Translate({0.3f, 0, 0});  // distinct positions
    }
  }
  std::vector<Vector3> PositionsOf(std::size_t strand) {
    std::vector<Vector3> out;
    for (auto& p : dispenser->strands[strand]->Particles) out.push_back(p->transform().position());
    return out;
  }
};

TEST_F(RendererTest, EverySkinGetsItsOwnStrandsPositionsInOrder) {
  Pour(0, 3);
  Pour(1, 2);
  Pour(2, 4);
  // Within a frame the renderer may run before the drops move, so compare once they rest.
  Frames(5);
  for (std::size_t k = 0; k < 3; ++k) EXPECT_EQ(renderer->creamSkins[k]->particles, PositionsOf(k)) << k;
  EXPECT_EQ(renderer->creamSkins[2]->particles.size(), 4u);
}

TEST_F(PourFixture, AStrandStartedBeforeTheRenderersFirstFrameKeepsItsSkin) {
  dispenser->gameManagerScript = gm;
  dispenser->StartPouring(0);  // before any frame: the renderer has not started yet
  dispenser->generateCream();
  engine.tick(0.02f);
  ASSERT_EQ(renderer->creamSkins.size(), 1u);
  EXPECT_EQ(renderer->creamSkins[0]->particles.size(), 1u);
}

TEST_F(RendererTest, ADestroyedSkinIsSkippedWithoutShiftingThePairing) {
  Pour(0, 3);
  Pour(1, 2);
  Pour(2, 4);
  Destroy(dispenser->allMeshTrans[1].get());
  engine.tick(0.02f);
  ASSERT_FALSE(renderer->creamSkins[1]);
  ASSERT_EQ(renderer->creamSkins.size(), 3u);
  Pour(0, 1);  // a fourth strand after the gap
  Frames(5);
  EXPECT_EQ(renderer->creamSkins[0]->particles, PositionsOf(0));
  EXPECT_EQ(renderer->creamSkins[2]->particles, PositionsOf(2));
  EXPECT_EQ(renderer->creamSkins[3]->particles, PositionsOf(3));
  EXPECT_EQ(renderer->creamSkins[3]->particles.size(), 1u);
}

TEST_F(RendererTest, ANewStrandGivesItsSkinAnEmptyList) {
  Pour(0, 3);
  engine.tick(0.02f);
  dispenser->StartPouring(1);
  renderer->creamSkins.back()->particles = {Vector3(9, 9, 9)};  // stale content
  engine.tick(0.02f);
  EXPECT_TRUE(renderer->creamSkins.back()->particles.empty());
}

TEST_F(RendererTest, CombineMeshMakesOneMeshPerStrandObjectOnce) {
  Pour(0, 6);
  Pour(1, 6);
  Frames(3);  // drops land and both skins build their tubes
  dispenser->allMeshTrans[0]->SetName("first");
  dispenser->allMeshTrans[1]->SetName("second");
  std::vector<int> shown;
  for (auto& s : dispenser->allMeshTrans) {
    auto mesh = s->GetComponent<MeshFilter>()->sharedMesh();
    ASSERT_TRUE(mesh && mesh->vertexCount() > 0);
    shown.push_back(mesh->vertexCount());
  }
  // The strand objects sit at the dispenser: their meshes come out in their local space.
  dispenser->transform().SetPosition({5, 1, 0});
  Vector3 firstVertex = dispenser->allMeshTrans[0]->GetComponent<MeshFilter>()->sharedMesh()->vertices()[0];

  auto meshes = dispenser->CombineMesh();
  ASSERT_EQ(meshes.size(), 2u);
  EXPECT_EQ(meshes[0]->name, "first");
  EXPECT_EQ(meshes[1]->name, "second");
  EXPECT_EQ(meshes[0]->vertexCount(), shown[0]);
  EXPECT_EQ(meshes[1]->vertexCount(), shown[1]);
  EXPECT_EQ(meshes[0]->subMeshCount(), 1);
  EXPECT_EQ(meshes[0]->vertices()[0], firstVertex);
  EXPECT_TRUE(dispenser->allMeshTrans.empty());
  EXPECT_TRUE(dispenser->CombineMesh().empty());
}

TEST_F(RendererTest, CombineMeshLeavesOutFiltersWithoutRenderers) {
  Pour(0, 6);
  Frames(3);
  GameObject* strand = dispenser->allMeshTrans[0].get();
  int own = strand->GetComponent<MeshFilter>()->sharedMesh()->vertexCount();
  // A child with a renderer counts (moved by its offset); one without does not.
  auto* drawn = GameObject::Create("drawn", strand);
  drawn->transform().SetLocalPosition({0, 2, 0});
  auto quad = std::make_shared<Mesh>();
  quad->SetVertices({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
  quad->SetIndices({0, 1, 2, 3}, MeshTopology::Quads);
  drawn->AddComponent<MeshFilter>()->SetSharedMesh(quad);
  drawn->AddComponent<MeshRenderer>();
  auto* hidden = GameObject::Create("hidden", strand);
  hidden->AddComponent<MeshFilter>()->SetSharedMesh(quad);

  auto meshes = dispenser->CombineMesh();
  ASSERT_EQ(meshes.size(), 1u);
  ASSERT_EQ(meshes[0]->vertexCount(), own + 4);
  EXPECT_EQ(meshes[0]->vertices()[static_cast<std::size_t>(own) + 2], Vector3(1, 3, 0));
}

}  // namespace
}  // namespace ss::test
