// The whole build without the scene: rings laid out by the ring table, quads between
// them and the mesh in the skin object's local space.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "skin/CreamSkinBuilder.h"
#include "skin/FlutedOutline.h"
#include "skin/SkinTestSupport.h"

namespace ss {
namespace {

using test::Near;

MeshPtr Build(CreamSkinBuilder& b, CreamSkinShape& shape, const std::vector<Vector3>& particles,
              const Matrix4x4& localToWorld = Matrix4x4::identity(), MeshPtr shown = nullptr) {
  return b.Generate(shape, particles, localToWorld, localToWorld.inverse(), std::move(shown));
}

TEST(TubeAssemblyTest, TwoPointsWithCapsMakeFourRingsOfNine) {
  CreamSkinBuilder b;
  CreamSkinShape shape;
  shape.sides = 8;
  shape.radius = 0.25f;
  const std::vector<Vector3> particles = {{0, 0, 0}, {0, 0, 1}};
  MeshPtr mesh = Build(b, shape, particles);
  ASSERT_TRUE(mesh);
  EXPECT_EQ(mesh->vertexCount(), 36);
  EXPECT_EQ(mesh->normals().size(), 36u);
  EXPECT_EQ(mesh->uv().size(), 36u);
  EXPECT_EQ(mesh->GetIndices(0).size(), 108u);
  EXPECT_EQ(mesh->GetTopology(0), MeshTopology::Quads);
  const auto& v = mesh->vertices();
  const auto& uv = mesh->uv();
  for (int k = 0; k < 9; ++k) {
    SCOPED_TRACE(k);
    // Ring 0: head cap collapsed onto the first point, u = 0.
    EXPECT_TRUE(Near(v[k], {0, 0, 0}, 0));
    EXPECT_TRUE(Near(mesh->normals()[k], {0, 0, -1}, 0));
    EXPECT_EQ(uv[k].x, 0.0f);
    // Rings 1 and 2: full rings around the two points.
    EXPECT_NEAR((v[9 + k] - Vector3(0, 0, 0)).magnitude(), 0.25f, 1e-6f);
    EXPECT_NEAR((v[18 + k] - Vector3(0, 0, 1)).magnitude(), 0.25f, 1e-6f);
    EXPECT_EQ(uv[9 + k].x, 0.0f);
    EXPECT_EQ(uv[18 + k].x, 1.0f);
    // Ring 3: tail cap at the last particle, facing on, u = 0 (the clone's distance).
    EXPECT_TRUE(Near(v[27 + k], {0, 0, 1}, 0));
    EXPECT_TRUE(Near(mesh->normals()[27 + k], {0, 0, -1}, 0));
    EXPECT_EQ(uv[27 + k].x, 0.0f);
  }
}

TEST(TubeAssemblyTest, QuadsJoinEachRingToTheNextAndCloseTheBand) {
  CreamSkinBuilder b;
  CreamSkinShape shape;
  shape.sides = 3;
  shape.capHead = shape.capTail = false;
  const std::vector<Vector3> particles = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
  MeshPtr mesh = Build(b, shape, particles);
  // 3 rings of 4, 2 bands of 4 quads.
  const std::vector<std::uint32_t> want = {0, 1, 5, 4, 1, 2, 6,  5, 2, 3, 7,  6,  3, 0, 4, 7,
                                           4, 5, 9, 8, 5, 6, 10, 9, 6, 7, 11, 10, 7, 4, 8, 11};
  EXPECT_EQ(mesh->GetIndices(0), want);
  ASSERT_EQ(b.assembler().segments().size(), 2u);
  EXPECT_EQ(b.assembler().segments()[1].indices.size(), 16u);
}

TEST(TubeAssemblyTest, FaceWindingAgreesWithTheNormals) {
  // The engine takes a face's front from its winding (a quad (a, b, c, d) draws as
  // (a, b, c) + (a, c, d)); normals recomputed from the faces must agree with the ones
  // the rings carry, or the tube would be lit from inside.
  for (CreamSkinRenderMode mode : {CreamSkinRenderMode::Default, CreamSkinRenderMode::Mesh}) {
    SCOPED_TRACE(static_cast<int>(mode));
    MeshPtr fluted = MakeFlutedOutline();
    CreamSkinBuilder b;
    CreamSkinShape shape;
    shape.RenderMode = mode;
    shape.OutlineMesh = fluted.get();
    shape.sides = 8;
    shape.capHead = shape.capTail = false;
    const std::vector<Vector3> particles = {{0, 0, 0}, {0, 1, 0}, {0.3f, 2, 0}, {1, 2.5f, 0.5f}};
    MeshPtr mesh = Build(b, shape, particles);
    Mesh faces;
    faces.SetVertices(mesh->vertices());
    faces.SetIndices(mesh->GetIndices(0), MeshTopology::Quads);
    faces.RecalculateNormals();
    int checked = 0;
    for (int i = 0; i < mesh->vertexCount(); ++i) {
      if (faces.normals()[i] == Vector3::zero()) continue;
      EXPECT_GT(Vector3::Dot(faces.normals()[i], mesh->normals()[i].normalized()), 0.5f) << i;
      ++checked;
    }
    EXPECT_GT(checked, mesh->vertexCount() / 2);
  }
}

TEST(TubeAssemblyTest, LastRingSitsAtTheLastRawParticle) {
  CreamSkinBuilder b;
  CreamSkinShape shape;
  shape.sides = 4;
  shape.radius = 0.1f;
  shape.capTail = false;
  shape.longitudinalResolution = 0.5f;
  // The last particle is too close to be a skeleton point but the tube still ends there.
  const std::vector<Vector3> particles = {{0, 0, 0}, {1, 0, 0}, {1.2f, 0, 0}};
  MeshPtr mesh = Build(b, shape, particles);
  ASSERT_EQ(b.skeleton().cleanedRope().size(), 2u);
  ASSERT_EQ(mesh->vertexCount(), 3 * 5);  // head cap + two rings
  Vector3 centre;
  for (int k = 0; k < 4; ++k) centre += mesh->vertices()[10 + k];
  EXPECT_TRUE(Near(centre / 4.0f, {1.2f, 0, 0}, 1e-5f));
  // Without the tail cap the last ring keeps the rope's full length as u.
  EXPECT_FLOAT_EQ(mesh->uv()[10].x, 1.0f);
}

TEST(TubeAssemblyTest, ShortStrandBuildsNothingAndLeavesSidesAlone) {
  CreamSkinBuilder b;
  CreamSkinShape shape;
  shape.sides = 1;
  const std::vector<Vector3> particles = {{0, 0, 0}, {0.01f, 0, 0}};
  EXPECT_EQ(Build(b, shape, particles), nullptr);
  EXPECT_EQ(shape.sides, 1);
  const std::vector<Vector3> longer = {{0, 0, 0}, {1, 0, 0}};
  EXPECT_NE(Build(b, shape, longer), nullptr);
  EXPECT_EQ(shape.sides, 3);
}

TEST(TubeAssemblyTest, MeshIsInTheSkinObjectsLocalSpace) {
  const std::vector<Vector3> particles = {{0, 0, 0}, {0.5f, 0.2f, 0}, {1, 0.5f, 0.3f}, {1.2f, 1, 0.6f}};
  CreamSkinShape shape;
  shape.sides = 6;
  shape.radius = 0.2f;
  CreamSkinBuilder atOrigin;
  CreamSkinShape s0 = shape;
  MeshPtr world = Build(atOrigin, s0, particles);
  // Moving and uniformly scaling the object leaves its (1, 1, 1) direction, hence the
  // tube in the world, unchanged; only the local coordinates differ.
  const Vector3 t{3, -1, 2};
  CreamSkinBuilder moved;
  CreamSkinShape s1 = shape;
  MeshPtr local = Build(moved, s1, particles, Matrix4x4::TRS(t, Quaternion::identity(), Vector3(2, 2, 2)));
  ASSERT_EQ(local->vertexCount(), world->vertexCount());
  for (int i = 0; i < world->vertexCount(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(Near(local->vertices()[i], (world->vertices()[i] - t) / 2.0f, 1e-5f));
    // Vectors go through the inverse's scale and are not normalised again.
    EXPECT_TRUE(Near(local->normals()[i], world->normals()[i] / 2.0f, 1e-5f));
    EXPECT_TRUE(Near(local->uv()[i], world->uv()[i], 0));
  }
  // A turned, unevenly scaled object: every vertex of a straight strand still lies on the
  // tube around it.
  const std::vector<Vector3> straight = {{0, 0, 0}, {1, 0.5f, 0.25f}, {2, 1, 0.5f}};
  const Matrix4x4 turned = Matrix4x4::TRS(t, Quaternion::AngleAxis(30, Vector3(0, 1, 1)), Vector3(2, 1, 0.5f));
  CreamSkinBuilder rotated;
  CreamSkinShape s2 = shape;
  MeshPtr r = Build(rotated, s2, straight, turned);
  for (int i = 0; i < r->vertexCount(); ++i) {
    Vector3 w = turned.MultiplyPoint3x4(r->vertices()[i]);
    float best = 1e9f;
    for (std::size_t s = 0; s + 1 < straight.size(); ++s) {
      Vector3 a = straight[s], d = straight[s + 1] - a;
      float u = Mathf::Clamp01(Vector3::Dot(w - a, d) / d.sqrMagnitude());
      best = std::min(best, (a + d * u - w).magnitude());
    }
    EXPECT_NEAR(best, (i < 7 || i >= 4 * 7) ? 0.0f : 0.2f, 1e-4f) << i;
  }
}

TEST(TubeAssemblyTest, RingOnADuplicateParticleKeepsUnitNormals) {
  // At resolution 0 a repeated particle stays in the skeleton; the joint on it has no
  // span, so its ring has no forward and its offsets do not keep the side vector's length.
  CreamSkinBuilder b;
  CreamSkinShape shape;  // three sides, both ends capped
  shape.longitudinalResolution = 0;
  const std::vector<Vector3> particles = {{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 1, 0}};
  MeshPtr mesh = Build(b, shape, particles);
  ASSERT_TRUE(mesh);
  ASSERT_EQ(mesh->vertexCount(), 6 * 4);
  // Ring 2 (head cap, first point, then the first of the pair) lies on the duplicate;
  // its side vector is the first one, (0, 1, 1) normalised.
  const float h = std::sqrt(0.5f);
  const Vector3 want[] = {{0, h, h}, {0, -h, -h}, {0, -h, -h}, {0, h, h}};
  for (int k = 0; k < 4; ++k) EXPECT_TRUE(Near(mesh->normals()[8 + k], want[k], 1e-5f)) << k;
  // Every other ring of this strand has unit normals too (caps face along the rope).
  for (int i = 0; i < mesh->vertexCount(); ++i) EXPECT_NEAR(mesh->normals()[i].magnitude(), 1.0f, 1e-5f) << i;
}

TEST(TubeAssemblyTest, RebuildRefillsTheShownMeshInPlace) {
  CreamSkinBuilder b;
  CreamSkinShape shape;
  shape.sides = 8;
  std::vector<Vector3> particles;
  for (int i = 0; i < 20; ++i) particles.push_back({i * 0.1f, 0, 0});
  MeshPtr first = Build(b, shape, particles);
  std::uint64_t version = first->version();
  particles.push_back({2.0f, 0.1f, 0});
  MeshPtr second = Build(b, shape, particles, Matrix4x4::identity(), first);
  EXPECT_EQ(second.get(), first.get());
  EXPECT_GT(second->version(), version);
  EXPECT_EQ(second->vertexCount(), (21 + 2) * 9);
  // A mesh that had other sub-meshes or topology is made a single quad list.
  auto foreign = std::make_shared<Mesh>();
  foreign->SetIndices({0, 1, 2}, MeshTopology::Triangles, 0);
  foreign->SetIndices({0, 1, 2}, MeshTopology::Triangles, 1);
  MeshPtr third = Build(b, shape, particles, Matrix4x4::identity(), foreign);
  EXPECT_EQ(third.get(), foreign.get());
  EXPECT_EQ(third->subMeshCount(), 1);
  EXPECT_EQ(third->GetTopology(0), MeshTopology::Quads);
  EXPECT_EQ(third->GetIndices(0).size(), static_cast<std::size_t>(22 * 9 * 4));
}

TEST(TubeAssemblyTest, RenderModeErrors) {
  const std::vector<Vector3> particles = {{0, 0, 0}, {1, 0, 0}};
  CreamSkinBuilder b;
  CreamSkinShape shape;
  shape.RenderMode = CreamSkinRenderMode::Mesh;
  try {
    Build(b, shape, particles);
    FAIL() << "expected an error";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "No Outline Mesh was specified for this cream skin.");
  }
  shape.RenderMode = static_cast<CreamSkinRenderMode>(7);
  EXPECT_THROW(Build(b, shape, particles), std::out_of_range);
}

TEST(TubeAssemblyTest, OutlineModeBuildsAFlutedTube) {
  MeshPtr fluted = MakeFlutedOutline(8, 0.25f, 4);
  CreamSkinBuilder b;
  CreamSkinShape shape;
  shape.RenderMode = CreamSkinRenderMode::Mesh;
  shape.OutlineMesh = fluted.get();
  shape.radius = 0.5f;
  shape.outLineMeshRadiusMultiplier = 1;
  const std::vector<Vector3> particles = {{0, 0, 0}, {0, 0, 1}, {0, 0, 2}};
  MeshPtr mesh = Build(b, shape, particles);
  ASSERT_TRUE(mesh);
  EXPECT_EQ(mesh->vertexCount(), 5 * 33);
  EXPECT_EQ(mesh->GetIndices(0).size(), static_cast<std::size_t>(4 * 33 * 4));
  // The middle ring is the star: ridges at the radius, valleys a quarter in.
  for (int k = 0; k < 32; ++k) {
    Vector3 p = mesh->vertices()[2 * 33 + k] - Vector3(0, 0, 1);
    if (k % 4 == 0) {
      EXPECT_NEAR(p.magnitude(), 0.5f, 1e-5f) << k;
    }
    if (k % 4 == 2) {
      EXPECT_NEAR(p.magnitude(), 0.375f, 1e-5f) << k;
    }
  }
}

}  // namespace
}  // namespace ss

namespace ss {
namespace {

TEST(TubeAssemblyTest, IndexListsKeptFromEarlierBuildsMatchAFreshBuild) {
  // One skin builds a strand that grows, shrinks, changes its side count, and has its
  // mesh edited behind its back; after every step its mesh must equal a fresh build.
  struct Step {
    const char* name;
    int particles;
    int sides;
    bool tamper;
  };
  const Step steps[] = {
      {"first", 6, 8, false},       {"grown", 9, 8, false},   {"grown again", 12, 8, false},
      {"same", 12, 8, false},       {"shrunk", 4, 8, false},  {"more sides", 7, 12, false},
      {"fewer sides", 7, 5, false}, {"tampered", 9, 5, true}, {"after tamper", 10, 5, false},
  };
  CreamSkinBuilder kept;
  MeshPtr mesh;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    std::vector<Vector3> particles;
    for (int i = 0; i < s.particles; ++i) particles.push_back({i * 0.2f, std::sin(i * 0.5f), 0});
    if (s.tamper && mesh) {
      mesh->mutableIndices(0).assign(mesh->GetIndices(0).size(), 7u);
      mesh->MarkChanged();
    }
    CreamSkinShape shape;
    shape.sides = s.sides;
    mesh = Build(kept, shape, particles, Matrix4x4::identity(), mesh);
    CreamSkinBuilder fresh;
    CreamSkinShape freshShape;
    freshShape.sides = s.sides;
    MeshPtr want = Build(fresh, freshShape, particles);
    EXPECT_EQ(mesh->GetIndices(0), want->GetIndices(0));
    EXPECT_EQ(mesh->vertexCount(), want->vertexCount());
  }
}

}  // namespace
}  // namespace ss
