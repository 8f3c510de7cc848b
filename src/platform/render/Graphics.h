#pragma once
// The renderer the engine's render step calls. It owns the GPU device and everything
// uploaded to it: meshes are uploaded again only when their version changed, textures
// likewise, render targets are made on first use. A frame: upload what changed (no GPU
// object is made once drawing has begun), every enabled camera by depth into its target
// or the screen, then the overlays (the UI canvases) into the screen.
#include <functional>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Registration.h"
#include "platform/gl/GfxDevice.h"
#include "platform/render/Batch2D.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/Texture.h"

namespace ss {

class Camera;
class Engine;
class MeshRenderer;
class Transform;
class RenderModule;

class Graphics {
 public:
  // Becomes current (Camera::Render and sprites read back through the current one); when
  // it ends, the newest renderer still alive is current again.
  explicit Graphics(std::unique_ptr<GfxDevice> device);
  ~Graphics();
  Graphics(const Graphics&) = delete;
  Graphics& operator=(const Graphics&) = delete;

  static Graphics* current();
  GfxDevice& device() { return *device_; }
  // False when the built-in shaders failed to build (the log says why).
  bool ok() const { return ok_; }

  // Makes the engine's render step draw its scene through the current renderer.
  static void AttachTo(Engine& engine);

  // Window: the size of framebuffer 0 in pixels (call on resize).
  void SetScreenSize(int width, int height);
  // Headless: the screen is an off-screen target of this size; ReadScreen reads it.
  void UseOffscreenScreen(int width, int height);
  int screenWidth() const { return screenWidth_; }
  int screenHeight() const { return screenHeight_; }

  // One frame of the current engine's scene (cameras by depth), then the overlays.
  void RenderFrame();
  // One frame of that engine's scene, then the overlays.
  void RenderFrame(const RenderModule& scene);
  // One camera of its engine's scene now, into its target or the screen.
  void RenderCamera(Camera& camera);

  // Overlays draw after the cameras, lowest order first, into the screen (the UI). The
  // overlay stays while the handle does (it may end, or be added, while overlays draw).
  using Overlay = std::function<void(Batch2D&)>;
  Registration AddOverlay(int order, Overlay overlay);
  // The registration came from this renderer and is still on it.
  bool Issued(const Registration& registration) const { return registration.IssuedBy(registrations_); }
  std::size_t overlayCount() const { return overlays_.size() + addedOverlays_.size(); }

  // Copies a rectangle (pixels from the top-left) of a target, or of the screen when
  // `target` is null, into `dst` at (dstX, dstY). Rows come out top first.
  bool ReadPixels(const RenderTarget* target, int x, int y, int width, int height, Texture2D& dst, int dstX, int dstY);
  // Whole target (or screen) as a new picture.
  std::shared_ptr<Texture2D> ReadTexture(const RenderTarget* target);
  bool ReadScreen(Texture2D& out);

  // Context loss: forget the GPU objects, then rebuild them in the new context; every
  // mesh and texture uploads again on its next use.
  void OnContextLost();
  bool OnContextRestored();

  // Counters of the last finished frame (draw calls, uploads ...).
  const FrameStats& lastFrameStats() const { return device_->lastFrame(); }
  std::size_t cachedMeshCount() const { return meshes_.size(); }
  // The vertex and index buffers a mesh was uploaded to (invalid when it never was).
  std::pair<BufferHandle, BufferHandle> meshBuffers(const Mesh& mesh) const {
    auto it = meshes_.find(mesh.id());
    return it == meshes_.end() ? std::pair<BufferHandle, BufferHandle>{} : std::pair{it->second.vertices, it->second.indices};
  }

 private:
  struct SubRange {
    std::uint32_t first = 0, count = 0;
  };
  struct MeshEntry {
    std::weak_ptr<Mesh> mesh;
    BufferHandle vertices, indices;
    std::uint64_t version = 0;
    std::uint32_t generation = 0;
    std::vector<SubRange> ranges;
    // The buffers hold exactly `version` (its upload passed the index check), so a later
    // version may send only what changed since.
    bool complete = false;
    // Vertex count the indices were last checked against.
    std::size_t checkedVertices = 0;
  };
  struct TextureEntry {
    std::weak_ptr<Texture2D> texture;
    TextureHandle handle;
    std::uint64_t version = 0;
    std::uint32_t generation = 0;
  };
  struct TargetEntry {
    const RenderTarget* target = nullptr;
    std::weak_ptr<RenderTarget> owner;
    TargetHandle handle;
    std::uint32_t releaseCount = 0;
    bool seen = false;
  };
  struct Prepared {
    MeshRenderer* renderer;
    MeshEntry* mesh;
    int layer;
  };
  struct DrawItem {
    std::uint64_t key;
    float distance;
    const MeshEntry* mesh;
    const Material* material;
    TextureHandle texture;
    PipelineHandle pipeline;
    SubRange range;
    const Transform* transform;  // this frame only; its matrices are cached on it
  };
  // The drawing order a camera used last frame: tried first, since the items and their
  // keys rarely change from one frame to the next.
  struct CameraOrder {
    ObjectId camera;
    std::uint64_t used = 0;  // drawCalls_ when last used; the stalest one is replaced
    std::vector<std::uint32_t> order;
  };
  // A world quad source's GPU side for this frame (platform/render/WorldQuads.h).
  struct QuadEntry {
    std::uint64_t id = 0;
    BufferHandle buffer;
    std::uint32_t quads = 0;  // drawn this frame
    TextureHandle texture;
    BlendMode blend = BlendMode::Alpha;
    int layer = 0;
    Vector3 centre;
    bool seen = false;
  };
  struct OverlayEntry {
    int id, order;
    Overlay fn;
    bool removed = false;  // ended while the overlays drew; erased after the walk
  };

  bool BuildShaders();
  void Sweep();
  // Sweeps, then uploads what the scene's renderers and camera targets need (scene null:
  // none, only the screen).
  void PrepareRenderers(const RenderModule* scene);
  void PrepareQuads(const RenderModule& scene);
  void DrawQuads(Camera& camera);
  // The shared index pattern (0 1 2, 0 2 3 per quad) covers at least `quads` quads.
  void EnsureQuadIndices(std::size_t quads);
  MeshEntry* SyncMesh(const MeshPtr& mesh);
  // Interleaves vertices [from, count) into the vertex scratch.
  void InterleaveVertices(const Mesh& mesh, std::size_t from);
  // From offset 0 the content is replaced (the buffer grows to fit); later offsets are a
  // range within the capacity, the rest kept.
  void Upload(BufferHandle buffer, std::size_t offset, const void* data, std::size_t bytes);
  TextureHandle SyncTexture(const TexturePtr& texture);
  TargetHandle SyncTarget(const RenderTarget* target);
  PipelineHandle PipelineFor(ShaderKind kind, const Material& material);
  void DrawCamera(Camera& camera, const RenderModule& scene);
  void DrawFrame(const RenderModule* scene);
  void DrawOverlays(bool screenCleared);
  void RemoveOverlay(int id);
  void SortOverlays();
  TargetHandle ScreenHandle();

  std::unique_ptr<GfxDevice> device_;
  bool ok_ = false;
  ShaderHandle meshShaders_[kShaderKindCount];
  ShaderHandle uiShader_;
  PipelineHandle uiPipeline_;
  ShaderHandle quadShader_;
  PipelineHandle quadAlphaPipeline_, quadAdditivePipeline_;
  std::vector<QuadEntry> quadEntries_;
  std::vector<std::uint32_t> quadOrder_;  // entries of one camera, far to near
  std::unordered_map<std::uint32_t, PipelineHandle> pipelines_;
  std::unordered_map<std::uint64_t, MeshEntry> meshes_;
  std::unordered_map<std::uint64_t, TextureEntry> textures_;
  std::unordered_map<std::uint64_t, TargetEntry> targets_;
  std::vector<Prepared> prepared_;
  std::vector<DrawItem> items_;
  std::vector<CameraOrder> orders_;
  std::uint64_t drawCalls_ = 0;
  // Puts items_ in drawing order into `order`, starting from the order it holds.
  void SortItems(std::vector<std::uint32_t>& order);
  std::vector<std::uint32_t>& OrderFor(const Camera& camera);
  std::vector<Camera*> cameras_;
  std::vector<float> vertexScratch_;
  std::vector<std::uint32_t> indexScratch_;
  std::vector<OverlayEntry> overlays_;
  std::vector<OverlayEntry> addedOverlays_;  // added while the overlays drew
  int nextOverlayId_ = 1;
  bool drawingOverlays_ = false;
  Batch2D batch_;
  BufferHandle uiVertices_, uiIndices_;
  std::size_t uiIndexQuads_ = 0;
  RenderTargetPtr screenTarget_;
  int screenWidth_ = 1080, screenHeight_ = 1920;
  bool preparedThisFrame_ = false;
  std::uint64_t frame_ = 0;
  // Last member: expires first, so overlay handles ending with the lists above do nothing.
  RegistrationToken registrations_;
};

}  // namespace ss
