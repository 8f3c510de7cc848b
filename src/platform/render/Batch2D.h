#pragma once
// 2D quads for the UI: textured, tinted, with rounded corners, circles and outlines
// from a signed distance in the fragment shader. Quads are recorded on the CPU while the
// overlays run and drawn afterwards in submission order, as few draws as possible: a
// draw holds up to four textures, and untextured shapes join any draw.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Rect.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/Texture.h"

namespace ss {

struct UiQuad {
  // In the quad's local space (pixels); the shape's centre is the rectangle's centre.
  Rect rect;
  // Local space to canvas pixels (rotation, scale, translation); null = identity.
  const Matrix4x4* transform = nullptr;
  // Picture coordinates, (0, 0) = top-left of the picture.
  Rect uv{0, 0, 1, 1};
  Color color = Color::white();
  // Pixels in local space. Half the smaller side or more gives a pill or a circle.
  float cornerRadius = 0;
  // > 0 draws only an outline this wide.
  float border = 0;
  // Edge blur in pixels; 0 = one pixel of anti-aliasing.
  float softness = 0;
  // At most one of these; none = a plain colour shape.
  TexturePtr texture;
  RenderTargetPtr target;
};

struct UiVertex {
  float x, y;
  float u, v;
  std::uint8_t color[4];
  float localX, localY;
  float halfWidth, halfHeight, radius, softness;
  float slot, border;
};

// The quads one UI graphic submitted, kept so a frame in which nothing it depends on
// changed hands the same quads to the batch again instead of building them anew.
// Vertices keep everything but their texture slot, which the batch gives on replay.
struct UiDrawList {
  struct Run {
    TexturePtr texture;
    RenderTargetPtr target;
    std::uint32_t quads = 0;
    float slot = -1;  // the texture slot the vertices hold
  };
  std::vector<UiVertex> vertices;
  std::vector<Run> runs;
  void clear() {
    vertices.clear();
    runs.clear();
  }
};

class Batch2D {
 public:
  static constexpr int kNoTextureSlot = 4;

  struct Command {
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
    TexturePtr textures[4];
    RenderTargetPtr targets[4];
    int textureCount = 0;
    Matrix4x4 projection;
    // Canvas pixels from the top-left; width <= 0 = no clipping.
    Rect scissor{0, 0, 0, 0};
  };

  // Starts a new recording for a canvas of this size; the projection maps pixels with
  // (0, 0) at the top-left and y growing downwards.
  void Begin(int width, int height);
  void Submit(const UiQuad& quad);
  // Pre-built quads (4 vertices each, drawn as (0, 1, 2) + (0, 2, 3)) for shapes a
  // rectangle cannot describe (pie fills); the batch sets each vertex's texture slot.
  void SubmitVertices(const UiVertex* quads, std::size_t quadCount, const TexturePtr& texture,
                      const RenderTargetPtr& target);
  // The same for vertices that already hold `slot`: returns the slot they were given.
  float SubmitVerticesInSlot(const UiVertex* quads, std::size_t quadCount, const TexturePtr& texture,
                             const RenderTargetPtr& target, float slot);
  // While a list is given, every quad submitted is also appended to it (null stops).
  void Record(UiDrawList* list) { recording_ = list; }
  // Submits the quads of a recorded list, as they were recorded. A run whose texture
  // lands in another slot than last time has its vertices' slot updated in the list.
  void Replay(UiDrawList& list);
  // Changing either starts a new draw.
  void SetProjection(const Matrix4x4& projection);
  void SetScissor(Rect canvasPixels);
  void ClearScissor() { SetScissor({0, 0, 0, 0}); }

  int width() const { return width_; }
  int height() const { return height_; }
  int quadCount() const { return static_cast<int>(vertices_.size() / 4); }
  const std::vector<UiVertex>& vertices() const { return vertices_; }
  const std::vector<Command>& commands() const { return commands_; }
  static Matrix4x4 PixelProjection(int width, int height);

 private:
  Command& CommandFor(const TexturePtr& texture, const RenderTargetPtr& target, int& slot);
  // Appends the last `quads` quads of the batch to the list being recorded.
  void RecordLast(std::size_t quads, const TexturePtr& texture, const RenderTargetPtr& target);
  UiDrawList* recording_ = nullptr;
  std::vector<UiVertex> vertices_;
  std::vector<Command> commands_;  // cleared, not freed: no allocation once warm
  Matrix4x4 projection_;
  Rect scissor_{0, 0, 0, 0};
  int width_ = 0, height_ = 0;
  bool stateChanged_ = true;
};

}  // namespace ss
