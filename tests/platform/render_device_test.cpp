// The renderer on the null device: what reaches the GPU layer, without a GPU.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/gl/NullDevice.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"

namespace ss {
namespace {

// Engine and renderer on a null device. The renderer owns the device; null_ only borrows it, so it
// is valid just as long as graphics_ is.
class NullRenderTest : public ::testing::Test {
 protected:
  NullRenderTest() {
    auto device = std::make_unique<NullDevice>();
    // The raw pointer has to be taken before the move, which leaves the local unique_ptr empty.
    null_ = device.get();
    graphics_ = std::make_unique<Graphics>(std::move(device));
    graphics_->UseOffscreenScreen(32, 32);
  }
  // Members would otherwise be destroyed in reverse order of declaration, the renderer before the
  // engine. Resetting the engine first lets its objects end while the renderer is still alive.
  ~NullRenderTest() override {
    engine_.reset();
    graphics_.reset();
  }

  // Creates an object at the origin with one separate Standard material per sub-mesh. The mesh may
  // be shared: passing the same pointer again gives several renderers one mesh.
  GameObject* AddMesh(MeshPtr mesh, int subMeshMaterials = 1, int layer = 0) {
    GameObject* o = GameObject::Create("mesh");
    o->SetLayer(layer);
    o->AddComponent<MeshFilter>()->SetSharedMesh(std::move(mesh));
    std::vector<MaterialPtr> materials;
    for (int i = 0; i < subMeshMaterials; ++i) materials.push_back(Material::Create("Standard"));
    o->AddComponent<MeshRenderer>()->SetSharedMaterials(materials);
    return o;
  }
  Camera* AddCamera() {
    GameObject* o = GameObject::Create("camera");
    // Five units back along z, so that the unrotated camera, which looks down +z, has the meshes
    // at the origin in view.
    o->transform().SetPosition({0, 0, -5});
    return o->AddComponent<Camera>();
  }

  std::unique_ptr<Engine> engine_ = std::make_unique<Engine>();
  NullDevice* null_ = nullptr;
  std::unique_ptr<Graphics> graphics_;
};

TEST_F(NullRenderTest, CountsOneDrawPerVisibleSubMeshPerCamera) {
  struct Case {
    int cameras, meshes, hiddenMeshes, subMeshes;
  };
  // The last case, for example, has 2 cameras and 2 meshes, one of them hidden, with 2 sub-meshes
  // each: 2 * 1 * 2 = 4 draws and 48 triangles.
  for (Case c : {Case{1, 3, 0, 1}, Case{2, 3, 0, 1}, Case{1, 4, 2, 1}, Case{2, 2, 1, 2}}) {
    // The old engine must go first: a new one restores its predecessor when it ends.
    engine_.reset();
    engine_ = std::make_unique<Engine>();
    // The camera sees every layer but 5, the layer the hidden meshes are put on below.
    for (int i = 0; i < c.cameras; ++i) AddCamera()->cullingMask = ~(1u << 5);
    for (int i = 0; i < c.meshes; ++i) {
      auto mesh = Primitives::Box();
      // The second sub-mesh repeats the first one's quads, so each draw still has 12 triangles and
      // the triangle check holds for both kinds of mesh.
      if (c.subMeshes == 2) mesh->SetIndices(mesh->GetIndices(0), MeshTopology::Quads, 1);
      AddMesh(mesh, c.subMeshes, i < c.hiddenMeshes ? 5 : 0);
    }
    graphics_->RenderFrame();
    const FrameStats& s = graphics_->lastFrameStats();
    EXPECT_EQ(s.drawCalls, c.cameras * (c.meshes - c.hiddenMeshes) * c.subMeshes)
        << c.cameras << " cameras, " << c.meshes << " meshes";
    // Every camera is a pass; an empty UI adds none once a camera cleared the screen.
    EXPECT_EQ(s.passes, c.cameras);
    // A box draws 6 faces = 12 triangles.
    EXPECT_EQ(s.triangles, s.drawCalls * 12);
    EXPECT_EQ(null_->invalidCalls(), 0);
  }
}

TEST_F(NullRenderTest, MeshUploadsOnlyWhenItsVersionChanged) {
  AddCamera();
  GameObject* o = AddMesh(Primitives::Sphere());
  graphics_->RenderFrame();
  EXPECT_EQ(graphics_->lastFrameStats().bufferUploads, 2);  // vertices and indices
  graphics_->RenderFrame();
  EXPECT_EQ(graphics_->lastFrameStats().bufferUploads, 0);
  // No vertex is altered here: marking the mesh is enough to send both buffers again, and the
  // frame after that sends nothing.
  o->GetComponent<MeshFilter>()->sharedMesh()->MarkChanged();
  graphics_->RenderFrame();
  EXPECT_EQ(graphics_->lastFrameStats().bufferUploads, 2);
  graphics_->RenderFrame();
  EXPECT_EQ(graphics_->lastFrameStats().bufferUploads, 0);
}

TEST_F(NullRenderTest, SharedMeshUploadsOnceForAllItsRenderers) {
  AddCamera();
  auto mesh = Primitives::Box();
  for (int i = 0; i < 5; ++i) AddMesh(mesh);
  graphics_->RenderFrame();
  // Two uploads for five draws: the buffers belong to the mesh, not to the renderer, which would
  // have made ten.
  EXPECT_EQ(graphics_->lastFrameStats().bufferUploads, 2);
  EXPECT_EQ(graphics_->lastFrameStats().drawCalls, 5);
}

TEST_F(NullRenderTest, DroppedMeshFreesItsBuffers) {
  AddCamera();
  // The test keeps no pointer to the mesh, so destroying the object also lets go of the mesh.
  GameObject* o = AddMesh(Primitives::Box());
  graphics_->RenderFrame();
  std::size_t live = null_->liveResources();
  EXPECT_EQ(graphics_->cachedMeshCount(), 1u);
  DestroyImmediate(o);
  // The count is read after another frame has run. The two resources that go are the vertex buffer
  // and the index buffer; whatever else the renderer created stays.
  graphics_->RenderFrame();
  EXPECT_EQ(graphics_->cachedMeshCount(), 0u);
  EXPECT_EQ(null_->liveResources(), live - 2);
}

TEST_F(NullRenderTest, InactiveObjectsAndDisabledRenderersDrawNothing) {
  AddCamera();
  GameObject* a = AddMesh(Primitives::Box());
  GameObject* b = AddMesh(Primitives::Box());
  AddMesh(Primitives::Box());
  // The two ways of hiding are independent. One draw is left of three, and reactivating a brings
  // back only a, since b's renderer is still disabled.
  a->SetActive(false);
  b->GetComponent<MeshRenderer>()->SetEnabled(false);
  graphics_->RenderFrame();
  EXPECT_EQ(graphics_->lastFrameStats().drawCalls, 1);
  a->SetActive(true);
  graphics_->RenderFrame();
  EXPECT_EQ(graphics_->lastFrameStats().drawCalls, 2);
}

TEST_F(NullRenderTest, CopiedTemplateDrawsAsItsOwnObject) {
  AddCamera();
  GameObject* original = AddMesh(Primitives::Box());
  GameObject* holder = GameObject::Create("holder");
  GameObject* copy = Instantiate(original, &holder->transform());
  ASSERT_NE(copy, nullptr);
  ASSERT_TRUE(copy->activeInHierarchy());
  graphics_->RenderFrame();
  EXPECT_EQ(graphics_->lastFrameStats().drawCalls, 2);
  // The copy has to keep drawing after its original is destroyed, so it cannot depend on the
  // original's components.
  DestroyImmediate(original);
  graphics_->RenderFrame();
  EXPECT_EQ(graphics_->lastFrameStats().drawCalls, 1);
}

TEST_F(NullRenderTest, ReadBackOfANullDeviceShowsTheClearedBackground) {
  Camera* camera = AddCamera();
  camera->backgroundColor = Color(1, 0, 0, 1);
  camera->targetTexture = RenderTarget::Create(8, 8);
  // Renders this camera directly, without RenderFrame. There is no mesh in the scene, so the
  // target holds nothing but the clear colour, and a red of 1 reads back as 255.
  camera->Render();
  auto picture = graphics_->ReadTexture(camera->targetTexture.get());
  EXPECT_EQ(picture->GetPixel32(3, 3).r, 255);
  EXPECT_EQ(picture->GetPixel32(3, 3).g, 0);
}

// A handle combines a slot with a generation. Once the slot is reused, the old handle reads as
// capacity 0, and destroying it again must not free the buffer of 64 bytes now living there.
TEST(HandlePoolTest, StaleHandleDoesNotReachTheSlotsNextOwner) {
  NullDevice device;
  BufferHandle first = device.CreateBuffer({.size = 16});
  device.DestroyBuffer(first);
  BufferHandle second = device.CreateBuffer({.size = 64});
  // Same slot, new generation.
  EXPECT_NE(first.id, second.id);
  EXPECT_EQ(device.BufferCapacity(first), 0u);
  EXPECT_EQ(device.BufferCapacity(second), 64u);
  device.DestroyBuffer(first);  // no effect on the live one
  EXPECT_EQ(device.BufferCapacity(second), 64u);
}

TEST(HandlePoolTest, ExhaustedPoolReturnsInvalidHandles) {
  // Room for three entries. An id of 0 means no slot was left, so callers can test an id as a
  // truth value.
  HandlePool<int> pool(3);
  std::uint32_t a = pool.Allocate(), b = pool.Allocate(), c = pool.Allocate();
  EXPECT_TRUE(a && b && c);
  EXPECT_EQ(pool.Allocate(), 0u);
  // Freeing one entry makes room for exactly one more, so the live count is back at 3 - 1 + 1 = 3.
  pool.Free(b);
  EXPECT_NE(pool.Allocate(), 0u);
  EXPECT_EQ(pool.liveCount(), 3u);
}

TEST(NullDeviceTest, UploadInsideAPassIsReportedAsMisuse) {
  NullDevice device;
  BufferHandle buffer = device.CreateBuffer({.size = 16});
  // Buffer updates have to happen outside a pass. The one between begin and end is counted as a
  // single invalid call; creating the buffer and the pass itself add none.
  device.BeginPass({});
  float data[4] = {};
  device.UpdateBuffer(buffer, data, sizeof data);
  device.EndPass();
  EXPECT_EQ(device.invalidCalls(), 1);
}

}  // namespace
}  // namespace ss
