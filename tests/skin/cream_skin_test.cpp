// The skin component's life: the rebuild countdown, the shown mesh kept between builds,
// build errors retried next frame, and skipping rebuilds whose inputs did not change.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "skin/CreamSkin.h"
#include "skin/FlutedOutline.h"
#include "skin/SkinTestSupport.h"

namespace ss {
namespace {

using test::Near;

// Points along x from the origin. The default spacing is wide enough for every point to get its
// own ring, which the vertex counts below rely on. Ten points end at x = 0.9, so a particle pushed
// at 1.0 carries the strand on.
std::vector<Vector3> Line(int count, float spacing = 0.1f) {
  std::vector<Vector3> out;
  for (int i = 0; i < count; ++i) out.push_back({i * spacing, 0, 0});
  return out;
}

class CreamSkinTest : public ::testing::Test {
 protected:
  // Leaves updateFrequency at its default of 10, so a test that needs a build on each frame sets
  // it to 1. Without a filter the fixture's pointer keeps its old value, which is null in a fresh
  // test.
  CreamSkin* MakeSkin(bool withFilter = true) {
    GameObject* go = GameObject::Create("strand");
    if (withFilter) filter = go->AddComponent<MeshFilter>();
    go->AddComponent<MeshRenderer>();
    CreamSkin* skin = go->AddComponent<CreamSkin>();
    skin->sides = 8;
    skin->radius = 0.1f;
    skin->particles = Line(10);
    return skin;
  }
  Engine engine;
  LogCapture log;
  // Belongs to the skin made last; each MakeSkin() with a filter overwrites it, so a test with
  // several skins must be done with the earlier one first.
  MeshFilter* filter = nullptr;
};

// A build sets the countdown to updateFrequency and each frame takes one off, so with 3 the build
// on frame 1 is followed by builds on frames 4, 7 and 10. Zero and negative values are accepted
// and act like 1.
TEST_F(CreamSkinTest, RebuildsOnTheFirstFrameThenEveryUpdateFrequencyFrames) {
  struct Case {
    int updateFrequency;
    std::vector<int> buildFrames;  // 1-based frames on which a build runs, of the first 12
  };
  const Case cases[] = {
      {10, {1, 11}},
      {3, {1, 4, 7, 10}},
      {1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
      {0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
      {-5, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.updateFrequency);
    CreamSkin* skin = MakeSkin();
    skin->updateFrequency = c.updateFrequency;
    std::vector<int> built;
    for (int frame = 1; frame <= 12; ++frame) {
      skin->particles.push_back({1.0f + frame * 0.1f, 0, 0});  // a growing strand: every build is real
      std::int64_t before = skin->buildCount();
      engine.tick(1.0f / 60);
      if (skin->buildCount() > before) built.push_back(frame);
    }
    EXPECT_EQ(built, c.buildFrames);
    Destroy(skin->gameObject());
    engine.tick(1.0f / 60);
  }
}

TEST_F(CreamSkinTest, ShownMeshStaysTheSameObjectBetweenBuilds) {
  CreamSkin* skin = MakeSkin();
  skin->updateFrequency = 1;
  engine.tick(1.0f / 60);
  MeshPtr first = filter->sharedMesh();
  ASSERT_TRUE(first);
  // Ten particles and two caps make 12 rings, and a ring has one vertex more than it has sides: 12
  // * 9 = 108.
  EXPECT_EQ(first->vertexCount(), (10 + 2) * 9);
  for (int i = 0; i < 5; ++i) {
    skin->particles.push_back({1.0f + i * 0.1f, 0.05f * i, 0});
    engine.tick(1.0f / 60);
    EXPECT_EQ(filter->sharedMesh().get(), first.get());
  }
  // Read through the pointer taken after the first build: the five new particles show up in it, 17
  // * 9 = 153 vertices, so the mesh was refilled and not just left in place.
  EXPECT_EQ(first->vertexCount(), (15 + 2) * 9);
}

// The particles are the same on both frames, so this also pins that the skip for unchanged inputs
// does not apply while the filter is empty.
TEST_F(CreamSkinTest, HolderWithoutMeshGetsANewOne) {
  CreamSkin* skin = MakeSkin();
  skin->updateFrequency = 1;
  engine.tick(1.0f / 60);
  filter->SetSharedMesh(nullptr);
  engine.tick(1.0f / 60);
  ASSERT_TRUE(filter->sharedMesh());
  EXPECT_EQ(filter->sharedMesh()->vertexCount(), (10 + 2) * 9);
}

TEST_F(CreamSkinTest, ShortStrandShowsNothingUntilItGrows) {
  CreamSkin* skin = MakeSkin();
  skin->updateFrequency = 1;
  // The second particle is too close to the first to count as a point of its own, and one point is
  // not enough for a tube.
  skin->particles = {{0, 0, 0}, {0.01f, 0, 0}};
  engine.tick(1.0f / 60);
  EXPECT_FALSE(filter->sharedMesh());
  skin->particles = Line(3);
  engine.tick(1.0f / 60);
  EXPECT_TRUE(filter->sharedMesh());
  // A strand that becomes too short again must take its mesh off the filter; otherwise the old
  // tube would stay visible.
  skin->particles.clear();
  engine.tick(1.0f / 60);
  EXPECT_FALSE(filter->sharedMesh());
}

// The build raises too low a side count to 3 and writes it back to the component, so the 12 rings
// have 4 vertices each, 48 in all.
TEST_F(CreamSkinTest, SidesAreRaisedAndStoredBack) {
  CreamSkin* skin = MakeSkin();
  skin->sides = 1;
  engine.tick(1.0f / 60);
  EXPECT_EQ(skin->sides, 3);
  EXPECT_EQ(filter->sharedMesh()->vertexCount(), 12 * 4);
}

// A failed build counts in buildCount() but does not restart the countdown, which stays at or
// below 0, so the next frame tries again instead of waiting ten frames.
TEST_F(CreamSkinTest, BuildErrorsAreLoggedAndRetriedEveryFrame) {
  struct Case {
    const char* name;
    CreamSkinRenderMode mode;
    const char* message;  // exact log line, or null for "any error"
  };
  const Case cases[] = {
      {"outline mode without outline", CreamSkinRenderMode::Mesh, "No Outline Mesh was specified for this cream skin."},
      {"mode out of range", static_cast<CreamSkinRenderMode>(2), nullptr},
      {"negative mode", static_cast<CreamSkinRenderMode>(-1), nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The fixture's log is shared by all cases, and the count of three errors below is per case.
    log.Clear();
    CreamSkin* skin = MakeSkin();
    skin->RenderMode = c.mode;
    for (int frame = 1; frame <= 3; ++frame) {
      engine.tick(1.0f / 60);
      EXPECT_EQ(skin->buildCount(), frame);  // tried again on every frame
      EXPECT_LE(skin->currentFrame(), 0);
      EXPECT_FALSE(filter->sharedMesh());
    }
    // One error for each of the three frames: a repeated failure is not silenced.
    EXPECT_EQ(log.Count(LogLevel::Error), 3);
    if (c.message) {
      EXPECT_TRUE(log.Contains(c.message, LogLevel::Error));
    }
    // Mended: the next frame builds and the countdown starts again.
    skin->RenderMode = CreamSkinRenderMode::Mesh;
    skin->OutlineMesh = MakeFlutedOutline();
    engine.tick(1.0f / 60);
    ASSERT_TRUE(filter->sharedMesh());
    // The default outline gives 33 vertices per ring; the side count of 8 plays no part in this
    // mode.
    EXPECT_EQ(filter->sharedMesh()->vertexCount(), 12 * 33);
    EXPECT_EQ(skin->currentFrame(), 10);
    Destroy(skin->gameObject());
    engine.tick(1.0f / 60);
  }
}

// Unlike a build error, a missing filter is not retried on the next frame: the countdown restarts
// at 10, and no build is counted because none was attempted.
TEST_F(CreamSkinTest, NoMeshFilterIsLoggedAndTheCountdownGoesOn) {
  CreamSkin* skin = MakeSkin(false);
  engine.tick(1.0f / 60);
  EXPECT_TRUE(log.Contains("has no MeshFilter"));
  EXPECT_EQ(skin->currentFrame(), 10);
  EXPECT_EQ(skin->buildCount(), 0);
}

TEST_F(CreamSkinTest, FreezeKeepsTheLastMesh) {
  CreamSkin* skin = MakeSkin();
  skin->updateFrequency = 1;
  engine.tick(1.0f / 60);
  // A copy, not a reference, because a rebuild refills the same mesh and would change both sides
  // of the comparison.
  const std::vector<Vector3> shown = filter->sharedMesh()->vertices();
  skin->freeze = true;
  for (int i = 0; i < 5; ++i) {
    skin->particles.push_back({2.0f + i, 0, 0});
    engine.tick(1.0f / 60);
  }
  EXPECT_EQ(skin->buildCount(), 1);
  EXPECT_EQ(filter->sharedMesh()->vertices().size(), shown.size());
}

// Particles are in world space and the mesh is relative to the object: with the object at x = 5,
// the particle (5, 1, 0) becomes (0, 1, 0). Cap rings are collapsed onto the end particles, so the
// first and last vertices can be checked directly.
TEST_F(CreamSkinTest, MeshIsInTheObjectsLocalSpace) {
  CreamSkin* skin = MakeSkin();
  skin->transform().SetPosition({5, 0, 0});
  skin->particles = {{5, 0, 0}, {5, 1, 0}};
  engine.tick(1.0f / 60);
  const auto& v = filter->sharedMesh()->vertices();
  EXPECT_TRUE(Near(v.front(), {0, 0, 0}, 1e-6f));  // head cap at the first particle
  EXPECT_TRUE(Near(v.back(), {0, 1, 0}, 1e-6f));   // tail cap at the last
}

TEST_F(CreamSkinTest, UnchangedInputsSkipTheRebuildButShowTheSameMesh) {
  CreamSkin* skin = MakeSkin();
  skin->updateFrequency = 1;
  engine.tick(1.0f / 60);
  ASSERT_EQ(skin->buildCount(), 1);
  MeshPtr mesh = filter->sharedMesh();
  const std::uint64_t version = mesh->version();

  // The renderer hands over equal positions: nothing to rebuild.
  skin->particles = Line(10);
  engine.tick(1.0f / 60);
  EXPECT_EQ(skin->buildCount(), 1);
  EXPECT_EQ(skin->skippedBuildCount(), 1);
  EXPECT_EQ(mesh->version(), version);

  // Each of these changes what a rebuild gives, so each rebuilds.
  struct Change {
    const char* name;
    std::function<void(CreamSkin&)> apply;
  };
  // The changes pile up on one skin, so their order matters: the side count changes while plain
  // rings are still in use, and the outline multiplier only after an outline is set. The first
  // entry moves a particle by a millionth, so the comparison must not have a tolerance that
  // swallows small moves.
  const Change changes[] = {
      {"a particle moved", [](CreamSkin& s) { s.particles[4].y += 1e-6f; }},
      {"radius", [](CreamSkin& s) { s.radius = 0.2f; }},
      {"sides", [](CreamSkin& s) { s.sides = 5; }},
      {"mode", [](CreamSkin& s) { s.RenderMode = CreamSkinRenderMode::Mesh, s.OutlineMesh = MakeFlutedOutline(); }},
      {"outline multiplier", [](CreamSkin& s) { s.outLineMeshRadiusMultiplier = 2; }},
      {"transform",
       [](CreamSkin& s) {
         // The particles stay where they are in the world, but their local coordinates shift with
         // the object.
         s.transform().SetPosition({0, 1e-3f, 0});
       }},
      {"caps", [](CreamSkin& s) { s.capHead = false; }},
      {"resolution", [](CreamSkin& s) { s.longitudinalResolution = 0.2f; }},
      {"particle added",
       [](CreamSkin& s) {
         s.particles.push_back({5, 0, 0});
       }},
  };
  std::int64_t builds = skin->buildCount();
  for (const auto& c : changes) {
    SCOPED_TRACE(c.name);
    c.apply(*skin);
    engine.tick(1.0f / 60);
    EXPECT_EQ(skin->buildCount(), ++builds);
    // Without this second frame a skin that never remembered its new inputs, and so rebuilt every
    // time, would pass too.
    engine.tick(1.0f / 60);  // and then it rests again
    EXPECT_EQ(skin->buildCount(), builds);
  }

  // Someone else edited the shown mesh: the skin rebuilds it.
  filter->sharedMesh()->mutableVertices()[0] = {9, 9, 9};
  filter->sharedMesh()->MarkChanged();
  engine.tick(1.0f / 60);
  EXPECT_EQ(skin->buildCount(), ++builds);

  // What a skipped build leaves shown equals what a forced rebuild gives.
  const std::vector<Vector3> kept = filter->sharedMesh()->vertices();
  const std::vector<Vector3> keptNormals = filter->sharedMesh()->normals();
  const std::vector<std::uint32_t> keptIndices = filter->sharedMesh()->GetIndices(0);
  // Called directly, with no frame in between, so neither the countdown nor the skip decides
  // whether it builds. The results are compared exactly, without a tolerance.
  MeshPtr forced = skin->Generate();
  EXPECT_EQ(forced->vertices().size(), kept.size());
  for (std::size_t i = 0; i < kept.size(); ++i) {
    EXPECT_EQ(forced->vertices()[i].x, kept[i].x);
    EXPECT_EQ(forced->vertices()[i].y, kept[i].y);
    EXPECT_EQ(forced->vertices()[i].z, kept[i].z);
    EXPECT_EQ(forced->normals()[i].x, keptNormals[i].x);
  }
  EXPECT_EQ(forced->GetIndices(0), keptIndices);
}

// The inputs are equal on both frames, so the second build happens only because debug mode turns
// the skip off.
TEST_F(CreamSkinTest, DebugModeLeavesRopeLinesAndAlwaysRebuilds) {
  CreamSkin* skin = MakeSkin();
  skin->updateFrequency = 1;
  skin->debugMode = true;
  engine.tick(1.0f / 60);
  engine.tick(1.0f / 60);
  EXPECT_EQ(skin->buildCount(), 2);
  EXPECT_EQ(skin->debugLines().size(), 2u * 10u);
}

// The copy is made just after the original has built, when the original's countdown stands at 10.
// The copy must still build on its first frame, so it cannot carry on that countdown.
TEST_F(CreamSkinTest, CopiedSkinBuildsItsOwnTube) {
  CreamSkin* skin = MakeSkin();
  skin->RenderMode = CreamSkinRenderMode::Mesh;
  skin->OutlineMesh = MakeFlutedOutline(6);
  engine.tick(1.0f / 60);
  GameObject* holder = GameObject::Create("dispenser");
  GameObject* copy = Instantiate(skin->gameObject(), {1, 0, 0}, Quaternion::identity(), &holder->transform());
  CreamSkin* copied = copy->GetComponent<CreamSkin>();
  MeshFilter* copiedFilter = copy->GetComponent<MeshFilter>();
  copied->particles = Line(4);
  // Builds refill the mesh they find on the filter, so the copy starts with an empty one and has
  // to make its own.
  copiedFilter->SetSharedMesh(nullptr);
  engine.tick(1.0f / 60);
  ASSERT_TRUE(copiedFilter->sharedMesh());
  EXPECT_NE(copiedFilter->sharedMesh().get(), filter->sharedMesh().get());
  // Four particles and two caps make 6 rings, and the outline made with 6 gives 25 vertices per
  // ring: 150.
  EXPECT_EQ(copiedFilter->sharedMesh()->vertexCount(), (4 + 2) * 25);
}

}  // namespace
}  // namespace ss
