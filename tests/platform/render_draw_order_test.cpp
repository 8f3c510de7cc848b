// Blended objects draw far to near. The renderer starts each frame from the order it drew
// the frame before; when an object moves past another, the next frame's order must follow.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/gl/NullDevice.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"

namespace ss {
namespace {

// The null device, noting the depth (z) of each object block it is given.
class DepthRecorder final : public GfxDevice {
 public:
  // The list stays the caller's and must outlive this device. The caller also clears it between
  // frames, because the recorder only appends.
  explicit DepthRecorder(std::vector<float>* depths) : depths_(depths) {}
  // Apart from ApplyUniforms, the overrides pass their arguments straight to the inner device, so
  // handles, capacities and counts are those of a plain null device. A new function in the
  // interface needs the same forwarding here.
  GfxBackend backend() const override { return inner_.backend(); }
  const char* description() const override { return inner_.description(); }
  BufferHandle CreateBuffer(const BufferDesc& d) override { return inner_.CreateBuffer(d); }
  void UpdateBuffer(BufferHandle b, const void* p, std::size_t n) override { inner_.UpdateBuffer(b, p, n); }
  void UpdateBufferRange(BufferHandle b, std::size_t o, const void* p, std::size_t n) override {
    inner_.UpdateBufferRange(b, o, p, n);
  }
  void DestroyBuffer(BufferHandle b) override { inner_.DestroyBuffer(b); }
  std::size_t BufferCapacity(BufferHandle b) const override { return inner_.BufferCapacity(b); }
  TextureHandle CreateTexture(const TextureDesc& d) override { return inner_.CreateTexture(d); }
  void UpdateTexture(TextureHandle t, const void* p, int w, int h) override { inner_.UpdateTexture(t, p, w, h); }
  void DestroyTexture(TextureHandle t) override { inner_.DestroyTexture(t); }
  ShaderHandle CreateShader(const ShaderDesc& d) override { return inner_.CreateShader(d); }
  void DestroyShader(ShaderHandle s) override { inner_.DestroyShader(s); }
  PipelineHandle CreatePipeline(const PipelineDesc& d) override { return inner_.CreatePipeline(d); }
  void DestroyPipeline(PipelineHandle p) override { inner_.DestroyPipeline(p); }
  TargetHandle CreateTarget(const TargetDesc& d) override { return inner_.CreateTarget(d); }
  void DestroyTarget(TargetHandle t) override { inner_.DestroyTarget(t); }
  TextureHandle TargetTexture(TargetHandle t) const override { return inner_.TargetTexture(t); }
  void BeginPass(const PassDesc& p) override { inner_.BeginPass(p); }
  void ApplyPipeline(PipelineHandle p) override { inner_.ApplyPipeline(p); }
  void ApplyBindings(const Bindings& b) override { inner_.ApplyBindings(b); }
  // Adds one depth per object block, in the order the renderer applies them, which makes the list
  // the draw order. It relies on block 2 being an array of floats with at least 15 elements. The
  // data still has to go on to the inner device, as in every other override.
  void ApplyUniforms(int block, const void* data, std::size_t size) override {
    // Block 2 starts with the object's model matrix; element 14 is its z.
    if (block == 2) depths_->push_back(static_cast<const float*>(data)[14]);
    inner_.ApplyUniforms(block, data, size);
  }
  void ApplyScissor(int x, int y, int w, int h) override { inner_.ApplyScissor(x, y, w, h); }
  void Draw(int first, int count) override { inner_.Draw(first, count); }
  void EndPass() override { inner_.EndPass(); }
  bool ReadPixels(TargetHandle t, int x, int y, int w, int h, std::uint8_t* out) override {
    return inner_.ReadPixels(t, x, y, w, h, out);
  }
  LiveCounts liveCounts() const override { return inner_.liveCounts(); }
  void ContextLost() override { inner_.ContextLost(); }
  bool RestoreContext() override { return inner_.RestoreContext(); }

 private:
  NullDevice inner_;
  std::vector<float>* depths_;
};

TEST(RenderDrawOrder, BlendedObjectsFollowAMoveFromOneFrameToTheNext) {
  // Declared before the renderer and therefore destroyed after it, since the recorder inside keeps
  // a pointer to this vector. The engine, declared after the renderer, ends before it.
  std::vector<float> depths;
  Graphics graphics(std::make_unique<DepthRecorder>(&depths));
  graphics.UseOffscreenScreen(16, 16);
  Engine engine;
  GameObject::Create("camera")->AddComponent<Camera>();  // at the origin, looking down +z
  MaterialPtr glass = Material::Create("Standard");
  // The transparent queue is what puts the boxes under far-to-near ordering. They all share this
  // material, so depth is the only thing that tells them apart.
  glass->renderQueue = kRenderQueueTransparent;
  std::vector<GameObject*> boxes;
  // Created neither near to far nor far to near, so the order of creation cannot pass for a sorted
  // one. The indices used below are 0 for z = 4, 1 for z = 8 and 2 for z = 6.
  for (float z : {4.0f, 8.0f, 6.0f}) {
    GameObject* o = GameObject::Create("box");
    o->transform().SetPosition({0, 0, z});
    o->AddComponent<MeshFilter>()->SetSharedMesh(Primitives::Box());
    o->AddComponent<MeshRenderer>()->SetSharedMaterial(glass);
    boxes.push_back(o);
  }
  // One step of the sequence: an optional move, then the depths in the order they should be drawn.
  // With box at -1, z is ignored.
  struct Frame {
    int box;  // moved before the frame, -1 none
    float z;
    std::vector<float> expected;
  };
  // The rows build on each other and cannot be reordered. Box 0 goes from 4 to 10, giving 10, 8,
  // 6; box 2 then goes from 6 to 9, giving 10, 9, 8; box 1 last goes from 8 to 1 and drops from
  // the end of the sort to the front of the view: 10, 9, 1.
  const Frame frames[] = {
      {-1, 0, {8, 6, 4}},
      {-1, 0, {8, 6, 4}},   // unchanged: the kept order
      {0, 10, {10, 8, 6}},  // the nearest goes farthest
      {2, 9, {10, 9, 8}},   // one swap in the middle
      {1, 1, {10, 9, 1}},
  };
  for (const Frame& f : frames) {
    // The sign check comes before the cast, which would turn -1 into a huge index.
    if (f.box >= 0) boxes[static_cast<std::size_t>(f.box)]->transform().SetPosition({0, 0, f.z});
    // Without this the depths of earlier frames would stand in front of the new ones. Only the
    // list is cleared; the renderer keeps its order from the previous frame, which is the state
    // under test.
    depths.clear();
    graphics.RenderFrame();
    // Exact comparison of floats works because the depths are small whole numbers, which a float
    // holds without rounding.
    EXPECT_EQ(depths, f.expected);
  }
}

}  // namespace
}  // namespace ss
