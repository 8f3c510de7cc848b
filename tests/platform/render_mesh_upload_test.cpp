// Mesh uploads send only what changed: the triangle list kept beside a quad list follows
// the quads, and whatever mix of partial and whole changes a mesh goes through, the GPU
// buffers end up holding exactly what a fresh upload of the mesh would.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/gl/NullDevice.h"
#include "platform/log/Log.h"
#include "platform/render/Graphics.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace ss {
namespace {

// What a whole upload sends: 8 floats a vertex, the triangles of every sub-mesh.
std::vector<std::uint8_t> Interleaved(const Mesh& m) {
  std::vector<float> v;
  for (std::size_t i = 0; i < m.vertices().size(); ++i) {
    Vector3 p = m.vertices()[i];
    Vector3 n = i < m.normals().size() ? m.normals()[i] : Vector3();
    Vector2 t = i < m.uv().size() ? m.uv()[i] : Vector2();
    v.insert(v.end(), {p.x, p.y, p.z, n.x, n.y, n.z, t.x, t.y});
  }
  std::vector<std::uint8_t> out(v.size() * sizeof(float));
  if (!v.empty()) std::memcpy(out.data(), v.data(), out.size());
  return out;
}

std::vector<std::uint8_t> Triangles(const Mesh& m) {
  std::vector<std::uint32_t> t;
  for (int s = 0; s < m.subMeshCount(); ++s) m.AppendTriangles(s, t);
  std::vector<std::uint8_t> out(t.size() * sizeof(std::uint32_t));
  if (!t.empty()) std::memcpy(out.data(), t.data(), out.size());
  return out;
}

class MeshUploadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto device = std::make_unique<NullDevice>();
    device->RetainBufferContents(true);
    null = device.get();
    graphics = std::make_unique<Graphics>(std::move(device));
    mesh->SetIndices({}, MeshTopology::Quads);  // Tube fills the quad list
    GameObject* go = GameObject::Create("tube");
    go->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
    go->AddComponent<MeshRenderer>()->SetSharedMaterial(Material::Create("Standard"));
  }
  // Uploads and checks the buffers against a whole upload; returns the bytes sent.
  std::size_t UploadAndCheck(const std::string& what) {
    graphics->RenderFrame();
    const std::size_t sent = graphics->lastFrameStats().bufferBytesUploaded;
    auto [vertices, indices] = graphics->meshBuffers(*mesh);
    const auto wantV = Interleaved(*mesh), wantI = Triangles(*mesh);
    const auto& gotV = null->BufferContents(vertices);
    const auto& gotI = null->BufferContents(indices);
    EXPECT_GE(gotV.size(), wantV.size()) << what;
    EXPECT_GE(gotI.size(), wantI.size()) << what;
    if (gotV.size() >= wantV.size()) {
      EXPECT_EQ(std::memcmp(gotV.data(), wantV.data(), wantV.size()), 0) << what << ": vertex buffer";
    }
    if (gotI.size() >= wantI.size()) {
      EXPECT_EQ(std::memcmp(gotI.data(), wantI.data(), wantI.size()), 0) << what << ": index buffer";
    }
    EXPECT_EQ(null->invalidCalls(), 0) << what;
    return sent;
  }
  // A band of `rings` rings of 5 vertices, as a tube is: quads between rings (20 indices
  // a band). Rings from `bendFrom` on rise by `bend` a ring.
  void Tube(int rings, float bend = 0, int bendFrom = 0) {
    auto& v = mesh->mutableVertices();
    auto& n = mesh->mutableNormals();
    auto& uv = mesh->mutableUVs();
    auto& q = mesh->mutableIndices(0);
    v.clear(), n.clear(), uv.clear(), q.clear();
    for (int r = 0; r < rings; ++r)
      for (int k = 0; k < 5; ++k) {
        v.push_back({static_cast<float>(r), std::cos(k * 1.2f) + (r >= bendFrom ? bend * (r - bendFrom) : 0.0f),
                     std::sin(k * 1.2f)});
        n.push_back({0, std::cos(k * 1.2f), std::sin(k * 1.2f)});
        uv.push_back({static_cast<float>(r), k / 4.0f});
      }
    for (std::uint32_t r = 0; r + 1 < static_cast<std::uint32_t>(rings); ++r)
      for (std::uint32_t k = 0; k < 5; ++k) {
        const std::uint32_t k1 = (k + 1) % 5;
        q.insert(q.end(), {r * 5 + k, r * 5 + k1, r * 5 + 5 + k1, r * 5 + 5 + k});
      }
  }

  Engine engine;
  LogCapture log;
  NullDevice* null = nullptr;
  std::unique_ptr<Graphics> graphics;
  MeshPtr mesh = std::make_shared<Mesh>("tube");
};

TEST_F(MeshUploadTest, TheKeptTriangleListFollowsItsQuads) {
  mesh->SetIndices({0, 1, 2, 3, 4, 5, 6, 7}, MeshTopology::Quads);
  std::vector<std::uint32_t> want;
  mesh->AppendTriangles(0, want);
  auto got = mesh->TriangleIndices(0);
  EXPECT_EQ(std::vector<std::uint32_t>(got.begin(), got.end()), want);
  // Changed from quad 1 on, then grown: the list follows.
  mesh->mutableIndices(0)[5] = 9;
  mesh->mutableIndices(0).insert(mesh->mutableIndices(0).end(), {8, 9, 10, 11});
  mesh->MarkChangedFrom(0, 4);
  want.clear();
  mesh->AppendTriangles(0, want);
  got = mesh->TriangleIndices(0);
  EXPECT_EQ(std::vector<std::uint32_t>(got.begin(), got.end()), want);
  // Triangles are drawn from their own list, whole triangles only.
  mesh->SetIndices({0, 1, 2, 2, 1}, MeshTopology::Triangles);
  EXPECT_EQ(mesh->TriangleIndices(0).size(), 3u);
  EXPECT_EQ(mesh->TriangleIndices(0).data(), mesh->GetIndices(0).data());
}

TEST_F(MeshUploadTest, ChangesSinceAVersionAddUpWithinTheHistory) {
  const std::uint64_t v0 = mesh->version();
  mesh->MarkChangedFrom(40, 100);
  mesh->MarkChangedFrom(60, 20);
  Mesh::ChangeStart c = mesh->ChangedSince(v0);
  EXPECT_EQ(c.vertex, 40u);
  EXPECT_EQ(c.index, 20u);
  const std::uint64_t v1 = mesh->version();
  EXPECT_GE(mesh->ChangedSince(v1).vertex, 1000000u) << "nothing changed since";
  for (std::size_t i = 0; i < Mesh::kChangeHistory; ++i) mesh->MarkChangedFrom(50, 50);
  EXPECT_EQ(mesh->ChangedSince(v1).vertex, 50u) << "exactly the history's length back";
  EXPECT_EQ(mesh->ChangedSince(v0).vertex, 0u) << "older than the history: unknown";
  const std::uint64_t v2 = mesh->version();
  mesh->MarkChanged();
  EXPECT_EQ(mesh->ChangedSince(v2).index, 0u);
}

TEST_F(MeshUploadTest, EveryMixOfChangesLeavesTheBuffersAsAWholeUpload) {
  Tube(10);
  mesh->MarkChanged();
  const std::size_t whole = UploadAndCheck("first upload");
  struct Step {
    const char* what;
    std::function<void()> change;
  };
  std::mt19937 rng(3);
  int bentFrom = 13;  // the rings the last random step bent (none yet)
  const std::vector<Step> steps = {
      {"the last ring moved", [&] {
         for (int k = 0; k < 5; ++k) mesh->mutableVertices()[45 + k].x += 0.5f;
         mesh->MarkChangedFrom(45, 8 * 20);
       }},
      {"two rings added (buffers grow)", [&] {
         Tube(12);
         mesh->MarkChangedFrom(45, 8 * 20);
       }},
      {"a ring taken off", [&] {
         Tube(11);
         mesh->MarkChangedFrom(55, 10 * 20);
       }},
      {"several changes between uploads", [&] {
         Tube(13);
         mesh->MarkChangedFrom(55, 10 * 20);
         mesh->mutableVertices()[20].y = 7;
         mesh->MarkChangedFrom(20, 10 * 20);
       }},
      // Told wrongly on purpose (the front changed too): past the history the upload must
      // not trust any of it.
      {"more changes than the history holds", [&] {
         for (std::size_t i = 0; i <= Mesh::kChangeHistory; ++i) {
           mesh->mutableVertices()[i].z = static_cast<float>(i + 1);
           mesh->MarkChangedFrom(60, 12 * 20);
         }
       }},
      {"a whole change", [&] {
         Tube(13);
         mesh->MarkChanged();
       }},
  };
  std::size_t lastRingSent = 0;
  for (const Step& s : steps) {
    s.change();
    const std::size_t sent = UploadAndCheck(s.what);
    if (std::string(s.what) == "the last ring moved") lastRingSent = sent;
  }
  // Random tails: bend from a random ring on, the ring count going up and down.
  std::uniform_int_distribution<int> ring(1, 12), extra(0, 3);
  for (int i = 0; i < 30; ++i) {
    const int from = ring(rng);
    const int rings = 13 + extra(rng);
    const int changed = std::min(from, bentFrom);
    Tube(rings, 0.01f * static_cast<float>(i + 1), from);
    mesh->MarkChangedFrom(static_cast<std::size_t>(changed) * 5, static_cast<std::size_t>(changed - 1) * 20);
    bentFrom = from;
    UploadAndCheck("random tail " + std::to_string(i));
  }
  // Moving one ring sends that ring and its band, not the tube.
  EXPECT_EQ(lastRingSent, 5 * 32 + 5 * 6 * 4u);
  EXPECT_LT(lastRingSent, whole / 4);
}

TEST_F(MeshUploadTest, AnUnchangedMeshSendsNothingAndAContextLossSendsAll) {
  Tube(6, 0);
  mesh->MarkChanged();
  const std::size_t whole = UploadAndCheck("first");
  EXPECT_EQ(UploadAndCheck("unchanged"), 0u);
  graphics->OnContextLost();
  ASSERT_TRUE(graphics->OnContextRestored());
  mesh->MarkChangedFrom(25, 80);
  EXPECT_EQ(UploadAndCheck("after a context loss"), whole) << "the new context's buffers are empty";
}

TEST_F(MeshUploadTest, BadIndicesInAChangedTailAreCaughtAndAFixUploadsWhole) {
  Tube(6, 0);
  mesh->MarkChanged();
  UploadAndCheck("first");
  mesh->mutableIndices(0).back() = 99;  // beyond the 30 vertices
  mesh->MarkChangedFrom(30, mesh->GetIndices(0).size() - 4);
  graphics->RenderFrame();
  EXPECT_EQ(graphics->lastFrameStats().drawCalls, 0);
  EXPECT_TRUE(log.Contains("has index 99"));
  Tube(6, 0.2f, 5);
  mesh->MarkChangedFrom(25, mesh->GetIndices(0).size() - 20);
  UploadAndCheck("fixed");
  // Fewer vertices than the kept indices were checked against: all of them are checked.
  mesh->mutableVertices().resize(20);
  mesh->mutableNormals().resize(20);
  mesh->mutableUVs().resize(20);
  mesh->MarkChangedFrom(20, mesh->GetIndices(0).size());
  graphics->RenderFrame();
  EXPECT_TRUE(log.Contains("but only 20 vertices"));
}

TEST_F(MeshUploadTest, SeveralSubMeshesUploadWhole) {
  Tube(4, 0);
  std::vector<std::uint32_t> quads = mesh->GetIndices(0);
  mesh->SetSubMeshCount(2);
  mesh->SetIndices(quads, MeshTopology::Quads, 0);
  mesh->SetIndices({0, 1, 2, 2, 3, 4}, MeshTopology::Triangles, 1);
  UploadAndCheck("two sub-meshes");
  mesh->mutableVertices()[19].x = 5;
  mesh->MarkChangedFrom(19, 100);
  UploadAndCheck("two sub-meshes, tail changed");
}

}  // namespace
}  // namespace ss
