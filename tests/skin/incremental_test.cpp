// A build that resumes from the first changed particle gives the same mesh, bit for bit,
// as building the whole tube: on seeded random pours, on strands whose middle moves, and
// on every case the rope description tells apart (too short to skin, two points, points
// dropped as too close, straight runs, bends, reversals, joints entered from their far
// end, caps on and off, circle and outline rings, shrinking strands, a moved skin).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "skin/CreamSkinBuilder.h"
#include "skin/FlutedOutline.h"

namespace ss {
namespace {

template <typename T>
bool SameBits(const std::vector<T>& a, const std::vector<T>& b) {
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

// Where two lists first differ (the caller's view of what changed).
std::size_t FirstDifference(const std::vector<Vector3>& before, const std::vector<Vector3>& now) {
  std::size_t i = 0;
  while (i < before.size() && i < now.size() && std::memcmp(&before[i], &now[i], sizeof(Vector3)) == 0) ++i;
  return i;
}

::testing::AssertionResult SameMesh(const MeshPtr& resumed, const MeshPtr& whole) {
  if (!resumed || !whole)
    return resumed == whole ? ::testing::AssertionSuccess()
                            : ::testing::AssertionFailure() << "one build gave no mesh, the other did";
  if (!SameBits(resumed->vertices(), whole->vertices()))
    return ::testing::AssertionFailure() << "vertices differ (" << resumed->vertexCount() << " vs "
                                         << whole->vertexCount() << ")";
  if (!SameBits(resumed->normals(), whole->normals())) return ::testing::AssertionFailure() << "normals differ";
  if (!SameBits(resumed->uv(), whole->uv())) return ::testing::AssertionFailure() << "uv differ";
  if (!SameBits(resumed->GetIndices(0), whole->GetIndices(0))) return ::testing::AssertionFailure() << "indices differ";
  if (resumed->GetTopology(0) != whole->GetTopology(0)) return ::testing::AssertionFailure() << "topology differs";
  return ::testing::AssertionSuccess();
}

struct SkinRun {
  CreamSkinShape shape;
  Matrix4x4 localToWorld = Matrix4x4::TRS({0.3f, 0.5f, -0.2f}, Quaternion::Euler(10, 20, 5), Vector3(1, 1.5f, 1));
};

// Builds every step of `steps` both ways (resumed from the first changed particle, and
// whole in a fresh builder) and compares. Returns the particles the resumed builds went
// over in total, so a case can check it really resumed.
std::size_t CompareSteps(const std::string& name, const std::vector<std::vector<Vector3>>& steps, SkinRun run = {}) {
  SCOPED_TRACE(name);
  CreamSkinBuilder resumed;
  MeshPtr shown;
  std::vector<Vector3> last;
  std::size_t went = 0;
  const Matrix4x4 worldToLocal = run.localToWorld.inverse();
  for (std::size_t s = 0; s < steps.size(); ++s) {
    SCOPED_TRACE("step " + std::to_string(s));
    const std::vector<Vector3>& particles = steps[s];
    CreamSkinShape a = run.shape, b = run.shape;
    MeshPtr got = resumed.GenerateFrom(a, particles, run.localToWorld, worldToLocal, shown,
                                       s == 0 ? 0 : FirstDifference(last, particles));
    if (got && shown) {
      EXPECT_EQ(got.get(), shown.get()) << "the shown mesh is refilled, not replaced";
    }
    if (got) {
      shown = got;
      went += resumed.lastBuildParticles();
    }
    CreamSkinBuilder whole;
    MeshPtr want = whole.Generate(b, particles, run.localToWorld, worldToLocal, nullptr);
    EXPECT_TRUE(SameMesh(got, want));
    last = particles;
  }
  return went;
}

// A poured spiral with jitter, the last `falling` particles still coming down.
std::vector<std::vector<Vector3>> RandomPour(unsigned seed, int steps, int falling) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> jitter(-0.01f, 0.01f);
  std::uniform_int_distribution<int> emitted(0, 3);
  std::vector<Vector3> landed;
  std::vector<std::vector<Vector3>> out;
  float angle = 0;
  for (int s = 0; s < steps; ++s) {
    for (int e = emitted(rng); e > 0; --e) {
      angle += 0.05f + jitter(rng);
      landed.push_back({1.2f * std::cos(angle) + jitter(rng), 0.02f * angle, 1.2f * std::sin(angle) + jitter(rng)});
    }
    std::vector<Vector3> frame = landed;
    // The falling tail: above where it will land, lower each step.
    const std::size_t n = frame.size();
    for (std::size_t i = n > static_cast<std::size_t>(falling) ? n - falling : 0; i < n; ++i)
      frame[i].y += 0.03f * static_cast<float>(i - (n - falling)) + 0.01f * static_cast<float>(steps - s);
    out.push_back(frame);
  }
  return out;
}

TEST(IncrementalSkin, SeededRandomPoursMatchWholeBuildsAndResume) {
  for (unsigned seed : {1u, 7u, 42u, 1234u}) {
    SkinRun run;
    run.shape.sides = 8;
    run.shape.radius = 0.075f;
    const auto steps = RandomPour(seed, 120, 20);
    std::size_t total = 0;
    for (const auto& s : steps) total += s.size();
    const std::size_t went = CompareSteps("seed " + std::to_string(seed), steps, run);
    // Resuming, a build goes over its falling tail, not the whole strand.
    EXPECT_LT(went, total / 3) << "seed " << seed;
  }
}

// One step sequence per case; every one starts from a base strand and changes it.
struct Case {
  std::string name;
  std::function<std::vector<std::vector<Vector3>>()> steps;
  std::function<void(SkinRun&)> setup = [](SkinRun&) {};
};

std::vector<Vector3> Line(int count, Vector3 step = {0.1f, 0, 0}, Vector3 start = {}) {
  std::vector<Vector3> out;
  for (int i = 0; i < count; ++i) out.push_back(start + step * static_cast<float>(i));
  return out;
}

std::vector<Vector3> Zigzag(int count) {
  std::vector<Vector3> out;
  for (int i = 0; i < count; ++i) out.push_back({0.2f * static_cast<float>(i), (i % 2) ? 0.3f : 0.0f, 0.01f * i});
  return out;
}

std::vector<Vector3> Grow(std::vector<Vector3> base, const std::vector<Vector3>& more, std::size_t upTo) {
  base.insert(base.end(), more.begin(), more.begin() + static_cast<std::ptrdiff_t>(upTo));
  return base;
}

// Steps adding the points of `more` to `base` one at a time.
std::vector<std::vector<Vector3>> Growing(const std::vector<Vector3>& base, const std::vector<Vector3>& more) {
  std::vector<std::vector<Vector3>> out;
  for (std::size_t k = 0; k <= more.size(); ++k) out.push_back(Grow(base, more, k));
  return out;
}

TEST(IncrementalSkin, EveryCaseOfTheRopeMatchesAWholeBuild) {
  const std::vector<Case> cases = {
      {"from nothing, one particle at a time",
       [] { return Growing({}, Line(12)); }},
      {"two points then more", [] { return Growing(Line(2), Line(6, {0, 0.1f, 0}, {0.1f, 0.1f, 0})); }},
      {"a straight run", [] { return Growing(Line(10), Line(10, {0.1f, 0, 0}, {1.0f, 0, 0})); }},
      {"particles closer than the resolution are dropped",
       [] { return Growing(Line(10), Line(20, {0.013f, 0.002f, 0}, {1.0f, 0, 0})); }},
      {"only the unkept last particle moves",
       [] {
         auto base = Line(12);
         std::vector<std::vector<Vector3>> out;
         for (int k = 0; k < 5; ++k) {
           auto s = base;
           s.push_back(base.back() + Vector3(0.01f * k, 0.005f, 0));
           out.push_back(s);
         }
         return out;
       }},
      {"a sharp turn", [] { return Growing(Line(8), Line(8, {0, 0, 0.1f}, {0.7f, 0, 0.1f})); }},
      {"a reversal (the rope doubles back)",
       [] { return Growing(Line(8), Line(8, {-0.1f, 0, 0}, {0.6f, 0, 0})); }},
      {"a zigzag (joints entered from their far end)", [] { return Growing(Zigzag(6), Zigzag(30)); }},
      {"side vectors turning to opposite",
       [] {
         return Growing({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, {{0, 1, 0}, {0, 1, 1}, {1, 1, 1}, {1, 0, 1}, {0, 0, 1}});
       }},
      {"repeated points", [] {
         auto base = Line(6);
         return Growing(base, {base.back(), base.back(), {0.6f, 0, 0}, {0.6f, 0, 0}, {0.7f, 0, 0}});
       }},
      {"the middle moves",
       [] {
         std::vector<std::vector<Vector3>> out;
         auto s = RandomPour(5, 40, 0).back();
         out.push_back(s);
         for (std::size_t i : {s.size() / 2, s.size() / 3, s.size() - 3, std::size_t{3}, std::size_t{1}}) {
           s[i].y += 0.05f;
           out.push_back(s);
         }
         return out;
       }},
      {"the strand shrinks",
       [] {
         auto s = Line(20);
         std::vector<std::vector<Vector3>> out;
         for (std::size_t n : {20u, 15u, 16u, 3u, 2u, 1u, 0u, 5u}) out.push_back(std::vector<Vector3>(s.begin(), s.begin() + n));
         return out;
       }},
      {"no caps", [] { return Growing(Zigzag(8), Zigzag(20)); },
       [](SkinRun& r) {
         r.shape.capHead = false;
         r.shape.capTail = false;
       }},
      {"head cap only", [] { return Growing(Zigzag(8), Zigzag(20)); }, [](SkinRun& r) { r.shape.capTail = false; }},
      {"tail cap only", [] { return Growing(Zigzag(8), Zigzag(20)); }, [](SkinRun& r) { r.shape.capHead = false; }},
      {"three sides", [] { return RandomPour(11, 40, 10); }, [](SkinRun& r) { r.shape.sides = 3; }},
      {"seven sides (the ring stops short of a full turn)", [] { return RandomPour(12, 40, 10); },
       [](SkinRun& r) { r.shape.sides = 7; }},
      {"outline rings", [] { return RandomPour(13, 40, 10); },
       [](SkinRun& r) {
         static MeshPtr outline = MakeFlutedOutline();
         r.shape.RenderMode = CreamSkinRenderMode::Mesh;
         r.shape.OutlineMesh = outline.get();
         r.shape.outLineMeshRadiusMultiplier = 1.3f;
       }},
      {"a long strand's storage moves as it grows", [] { return RandomPour(14, 400, 5); }},
  };
  for (const Case& c : cases) {
    SkinRun run;
    run.shape.sides = 8;
    run.shape.radius = 0.05f;
    c.setup(run);
    CompareSteps(c.name, c.steps(), run);
  }
}

TEST(IncrementalSkin, ChangedShapeOrPlaceBuildsEverything) {
  // The same particles, told nothing changed, with something else that shapes the tube
  // changed: the build must not keep what the old values made.
  const std::vector<Vector3> particles = RandomPour(3, 30, 5).back();
  struct Change {
    const char* name;
    std::function<void(CreamSkinShape&, Matrix4x4&)> apply;
  };
  const std::vector<Change> changes = {
      {"radius", [](CreamSkinShape& s, Matrix4x4&) { s.radius = 0.2f; }},
      {"sides", [](CreamSkinShape& s, Matrix4x4&) { s.sides = 5; }},
      {"resolution", [](CreamSkinShape& s, Matrix4x4&) { s.longitudinalResolution = 0.2f; }},
      {"caps", [](CreamSkinShape& s, Matrix4x4&) { s.capTail = false; }},
      {"the skin object moved", [](CreamSkinShape&, Matrix4x4& m) { m = Matrix4x4::TRS({1, 0, 0}, Quaternion::identity(), Vector3::one()); }},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.name);
    CreamSkinBuilder builder;
    CreamSkinShape shape;
    Matrix4x4 place = Matrix4x4::identity();
    MeshPtr mesh = builder.GenerateFrom(shape, particles, place, place.inverse(), nullptr, 0);
    c.apply(shape, place);
    CreamSkinShape again = shape;
    mesh = builder.GenerateFrom(shape, particles, place, place.inverse(), mesh, particles.size());
    CreamSkinBuilder whole;
    EXPECT_TRUE(SameMesh(mesh, whole.Generate(again, particles, place, place.inverse(), nullptr)));
    EXPECT_EQ(builder.lastBuildParticles(), particles.size());
  }
}

TEST(IncrementalSkin, AMeshChangedBehindTheBuildersBackIsRefilledWhole) {
  const auto steps = RandomPour(9, 20, 5);
  CreamSkinBuilder builder;
  CreamSkinShape shape;
  const Matrix4x4 place = Matrix4x4::identity();
  MeshPtr mesh = builder.GenerateFrom(shape, steps[18], place, place, nullptr, 0);
  ASSERT_TRUE(mesh);
  mesh->mutableVertices()[0] = {9, 9, 9};  // someone else writes into the shown mesh
  mesh->MarkChanged();
  mesh = builder.GenerateFrom(shape, steps[19], place, place, mesh, FirstDifference(steps[18], steps[19]));
  CreamSkinBuilder whole;
  CreamSkinShape again;
  EXPECT_TRUE(SameMesh(mesh, whole.Generate(again, steps[19], place, place, nullptr)));
}

TEST(IncrementalSkin, TheMeshSaysWhereItChanged) {
  // The upload sends only what follows the mesh's first change: a resumed build must
  // not report less than it rewrote.
  const auto steps = RandomPour(21, 60, 20);
  CreamSkinBuilder builder;
  CreamSkinShape shape;
  shape.sides = 8;
  const Matrix4x4 place = Matrix4x4::identity();
  MeshPtr mesh;
  std::vector<Vector3> lastVertices;
  std::vector<std::uint32_t> lastIndices;
  for (std::size_t s = 0; s < steps.size(); ++s) {
    const std::uint64_t version = mesh ? mesh->version() : 0;
    MeshPtr got = builder.GenerateFrom(shape, steps[s], place, place, mesh,
                                       s == 0 ? 0 : FirstDifference(steps[s - 1], steps[s]));
    if (!got) continue;
    const Mesh::ChangeStart from = got->ChangedSince(version);
    for (std::size_t i = 0; i < std::min(from.vertex, std::min(lastVertices.size(), got->vertices().size())); ++i)
      ASSERT_EQ(std::memcmp(&lastVertices[i], &got->vertices()[i], sizeof(Vector3)), 0) << "step " << s << " vertex " << i;
    const auto& indices = got->GetIndices(0);
    for (std::size_t i = 0; i < std::min(from.index, std::min(lastIndices.size(), indices.size())); ++i)
      ASSERT_EQ(lastIndices[i], indices[i]) << "step " << s << " index " << i;
    if (steps[s].size() > 40) {
      EXPECT_GT(from.vertex, 0u) << "step " << s << ": a growing strand keeps its front";
    }
    lastVertices = got->vertices();
    lastIndices = indices;
    mesh = got;
  }
}

}  // namespace
}  // namespace ss
