#pragma once
// Something in the world drawn as one batch of camera-facing quads (a particle effect):
// it hands the renderer its quads once a frame, four vertices each, and the renderer
// uploads them into that source's own dynamic vertex buffer and draws them in one call
// in every camera pass that sees the source's layer, after the meshes, far ones first.
// Each vertex carries its quad's centre in world space and its corner's offset in the
// view plane, so the quads face whichever camera draws them; corners are rounded or
// circles by the same signed distance as the UI's shapes.
#include <cstdint>
#include <span>

#include "platform/gl/GfxTypes.h"
#include "platform/math/Vector.h"
#include "platform/render/RenderRegistry.h"
#include "platform/render/Texture.h"

namespace ss {

class Engine;

struct WorldQuadVertex {
  float x, y, z;            // the quad's centre, world space
  float offsetX, offsetY;   // this corner from the centre in the view plane (world units)
  float u, v;               // picture coordinates, (0, 0) = top-left
  std::uint8_t color[4];
  float localX, localY;     // the corner in the quad's own unrotated frame
  float halfWidth, halfHeight, radius, softness;
  float textured, unused;   // 1 = sample the source's picture
};
static_assert(sizeof(WorldQuadVertex) == 64, "the renderer's quad layout assumes a packed 64-byte vertex");

class WorldQuads {
 public:
  WorldQuads();
  WorldQuads(const WorldQuads& other);
  WorldQuads& operator=(const WorldQuads&) = delete;
  virtual ~WorldQuads();

  // The quads of this frame (4 vertices each), built now; empty draws nothing. Called
  // by the renderer before any pass opens, at most a few times a frame.
  virtual std::span<const WorldQuadVertex> PrepareWorldQuads() = 0;
  // Sampled where a vertex says `textured`; null = shapes only.
  virtual const TexturePtr& worldQuadTexture() const = 0;
  virtual BlendMode worldQuadBlend() const { return BlendMode::Alpha; }
  // Render layer (cameras' culling masks) and the point blended sources sort by.
  virtual int worldQuadLayer() const = 0;
  virtual Vector3 worldQuadCentre() const = 0;

  // Key of the source's GPU buffer: unique per source, copies included.
  std::uint64_t worldQuadsId() const { return id_; }

 protected:
  // Into and out of the engine's render list (OnEnable / OnDisable of the component).
  void JoinRenderList(Engine& engine);
  void LeaveRenderList() { registrySlot_.Leave(); }

 private:
  friend class RenderRegistry<WorldQuads>;
  RegistrySlot registrySlot_;
  std::uint64_t id_;
};

}  // namespace ss
