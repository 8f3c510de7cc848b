#pragma once
// The shop's pictures of the cones: every cone of the catalogue rendered once, alone in
// an off-screen studio of its own with a flattering light, into one atlas of 6 × 6 cells
// on a clear background. The atlas is cached in the data directory as a PNG named by its
// key, a hash of the cone generator's version, the studio and every cone's design, and is
// rendered again only when that key changes. Without a GPU (the null device, or no
// renderer at all) each cell is a plain flat silhouette of the cone, never cached.
//
// Seam: the shop panel fills this in when it is built — it calls Prepare with the
// scene's catalogue (rendering costs a couple of seconds on a software renderer the first
// time, a PNG read after that, nothing once the atlas is in memory) and shows Sprite(id)
// as the picture (child 3) of each cone's card.
#include <array>
#include <string>

#include "content/ConeCatalog.h"
#include "core/config/coneConfig.h"
#include "platform/math/Rect.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"

namespace ss {

class ConePictures {
 public:
  static constexpr int kColumns = 6;
  static constexpr int kRows = 6;
  static constexpr int kCells = kColumns * kRows;
  static constexpr int kCellSize = 256;
  // Bumped whenever the cone model or the studio changes what a picture shows, so every
  // atlas cached before is rendered again.
  static constexpr int kGeneratorVersion = 1;
  static constexpr const char* kFilePrefix = "conePictures-";

  enum class Source { None, Cache, Rendered, Placeholder };

  static ConePictures& Get();

  // Makes the atlas show `cones` (at most kCells of them, by id) at `geometry`: kept when
  // its key is the one already shown, else read from the cached file of that key, else
  // rendered and cached. Returns the atlas.
  const TexturePtr& Prepare(const coneConfig& cones, const ConeGeometry& geometry = {});

  // 16 hex digits: the cached file's name is kFilePrefix + key + ".png".
  static std::string Key(const coneConfig& cones, const ConeGeometry& geometry = {});
  static std::string CachePath(const std::string& key);

  const TexturePtr& atlas() const { return atlas_; }
  Source source() const { return source_; }
  const std::string& key() const { return key_; }

  // Cone `id`'s cell in pixels from the atlas's bottom-left, as sprites take them; its uv
  // rectangle with (0, 0) the top-left, as textures are sampled. Empty for an id outside
  // the grid.
  static Rect CellRect(int id);
  static Rect UvRect(int id);
  // The picture of cone `id` (pivot in the middle), null before Prepare or outside the grid.
  SpritePtr Sprite(int id);

  // Forgets the atlas (the next Prepare reads or renders again).
  void Reset();

 private:
  bool Render(const coneConfig& cones, const ConeGeometry& geometry, Texture2D& out);
  static void Placeholder(const coneConfig& cones, Texture2D& out);

  TexturePtr atlas_;
  Source source_ = Source::None;
  std::string key_;
  std::array<SpritePtr, kCells> sprites_{};
};

}  // namespace ss
