/*
 * Draws one small picture per cone into a shared square atlas and hands out sprites and uv
 * rectangles cut from it. Prepare drives the rest: Key hashes the designs, the geometry and a
 * version, CachePath turns the hash into a file name, and the atlas is then loaded from that PNG,
 * rendered by Render or filled with flat shapes by Placeholder. The object behind Get keeps the
 * result with its key and where it came from. Sprite gives null until Prepare has run, and Reset
 * brings that state back. Rectangles and painters share one layout: ids run left to right, then
 * down.
 */
#include "content/ConePictures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "platform/core/Engine.h"
#include "platform/files/Files.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"
#include "platform/render/Light.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderTarget.h"
#include "platform/store/DurableFile.h"

namespace ss {
namespace {

// The studio: the cone a little turned, seen from slightly above so the rim reads as a
// ring, lit warm from the upper left with a cool fill, on a clear background.
constexpr float kPitch = 16;
constexpr float kYaw = -18;
constexpr float kFieldOfView = 30;
constexpr float kDistanceInDepths = 2.55f;  // camera distance per cone depth
constexpr float kCentreInDepths = -0.44f;   // framed centre below the rim
// Each cell is drawn at twice its size and averaged down, so the edges come out smooth.
constexpr int kSupersample = 2;

std::uint64_t Fnv1a(const std::string& text) {
  std::uint64_t h = 1469598103934665603ull;
  for (unsigned char c : text) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

// Cones past kCells get no picture, and Key leaves them out as well, so editing one of them keeps
// the cached atlas valid.
int CellCount(const coneConfig& cones) {
  return std::min(static_cast<int>(cones.coneData.size()), ConePictures::kCells);
}

}  // namespace

ConePictures& ConePictures::Get() {
  static ConePictures pictures;
  return pictures;
}

std::string ConePictures::Key(const coneConfig& cones, const ConeGeometry& geometry) {
  // The studio's angles, framing and lights are not part of this text. After changing any of them
  // kGeneratorVersion must change too, or an atlas drawn the old way is still found under the same
  // key.
  std::string text = "v" + std::to_string(kGeneratorVersion) + " cell " + std::to_string(kCellSize) + " x" +
                     std::to_string(kSupersample);
  char buf[64];
  // Six significant digits: radii of 4 and 4.000001 both print as 4 and share a key.
  std::snprintf(buf, sizeof buf, " rim %.6g depth %.6g\n", static_cast<double>(geometry.rimRadius),
                static_cast<double>(geometry.depth));
  text += buf;
  // The name seeds where the sprinkles and speckles fall.
  for (int i = 0; i < CellCount(cones); ++i) {
    const coneData& c = cones.coneData[static_cast<std::size_t>(i)];
    text += c.coneName + "|" + ConeDesignText(c) + "\n";
  }
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(Fnv1a(text)));
  return buf;
}

std::string ConePictures::CachePath(const std::string& key) {
  return Files::Join(Files::DataDir(), std::string(kFilePrefix) + key + ".png");
}

Rect ConePictures::CellRect(int id) {
  if (id < 0 || id >= kCells) return Rect(0, 0, 0, 0);
  const int col = id % kColumns, row = id / kColumns;
  // Sprite rectangles count y from the bottom while pixels are stored top row first, hence the
  // flip: id 0 gets y = (kRows − 1) · kCellSize, the top row.
  return Rect(static_cast<float>(col * kCellSize), static_cast<float>((kRows - 1 - row) * kCellSize),
              static_cast<float>(kCellSize), static_cast<float>(kCellSize));
}

Rect ConePictures::UvRect(int id) {
  if (id < 0 || id >= kCells) return Rect(0, 0, 0, 0);
  const float w = 1.0f / kColumns, h = 1.0f / kRows;
  // No flip here, since v = 0 is the first row of pixels: id kColumns gives (0, h), the start of
  // the second row.
  return Rect(static_cast<float>(id % kColumns) * w, static_cast<float>(id / kColumns) * h, w, h);
}

SpritePtr ConePictures::Sprite(int id) {
  if (!atlas_ || id < 0 || id >= kCells) return nullptr;
  // A reference, so the first request fills the slot and later ones get the same sprite until
  // Prepare or Reset clears it.
  SpritePtr& s = sprites_[static_cast<std::size_t>(id)];
  if (!s) s = Sprite::Create(atlas_, CellRect(id), Vector2(0.5f, 0.5f));
  return s;
}

void ConePictures::Reset() {
  atlas_.reset();
  source_ = Source::None;
  key_.clear();
  sprites_.fill(nullptr);
}

// The reference returned is to atlas_ itself: a later Prepare can change what it points to and
// Reset empties it, so copy the pointer to hold on to a picture.
const TexturePtr& ConePictures::Prepare(const coneConfig& cones, const ConeGeometry& geometry) {
  const std::string key = Key(cones, geometry);
  // A placeholder is looked at again: a renderer may have come up since.
  if (atlas_ && key == key_ && source_ != Source::Placeholder) return atlas_;
  // The side comes from the columns alone, while UvRect divides the height by kRows, so the two
  // agree only while kRows equals kColumns.
  const int size = kColumns * kCellSize;
  const std::string path = CachePath(key);
  auto atlas = std::make_shared<Texture2D>(size, size);
  Source source = Source::None;

  if (Files::DirectoryExists(path)) {
    // Not a picture: moved aside, so the rendered atlas can be cached in its place.
    const std::string aside = DurableFile::SetAside(path);
    Log::Warning("cone pictures: the cached " + path + " is a folder; " +
                 (aside.empty() ? std::string("it could not be moved aside") : "set aside as " + aside) +
                 ", rendering them again");
  } else if (Files::FileExists(path)) {
    std::string why;
    // A PNG of another size would put the cells in the wrong places, so it is turned down like one
    // that fails to load; an empty reason is what marks the wrong size in the warning.
    if (auto cached = Texture2D::LoadPNG(path, &why); cached && cached->width() == size && cached->height() == size) {
      *atlas = std::move(*cached);
      atlas->MarkChanged();
      source = Source::Cache;
    } else {
      Log::Warning("cone pictures: the cached " + path + " is unusable (" +
                   (why.empty() ? std::string("wrong size") : why) + "); rendering them again");
    }
  }
  if (source == Source::None) {
    if (Render(cones, geometry, *atlas)) {
      source = Source::Rendered;
      const std::vector<std::uint8_t> png = atlas->EncodePNG();
      Files::CreateDirectory(Files::DataDir());
      // Older atlases are deleted only once the new one is on disk, so a failed write costs none
      // of them.
      if (!png.empty() && Files::WriteAtomic(path, png.data(), png.size())) {
        // One atlas is current; the ones of earlier keys are stale.
        for (const std::string& file : Files::ListFiles(Files::DataDir())) {
          const std::string name = Files::FileName(file);
          // Whole path strings are compared, so ListFiles has to spell paths as CachePath does or
          // the new file would go too. The length test keeps size() − 4 from wrapping below zero.
          if (file != path && name.rfind(kFilePrefix, 0) == 0 && name.size() > 4 &&
              name.compare(name.size() - 4, 4, ".png") == 0)
            Files::DeleteFile(file);
        }
        Files::RequestPersist();
      } else {
        Log::Warning("cone pictures: could not write " + path + "; they are rendered again next time");
      }
    } else {
      // Placeholders are not written to disk: a file under this key would be taken for the
      // rendered atlas on the next run.
      Placeholder(cones, *atlas);
      source = Source::Placeholder;
    }
  }
  atlas_ = std::move(atlas);
  source_ = source;
  key_ = key;
  // The old sprites were cut from the previous texture, so they are dropped along with it.
  sprites_.fill(nullptr);
  return atlas_;
}

bool ConePictures::Render(const coneConfig& cones, const ConeGeometry& geometry, Texture2D& out) {
  Graphics* graphics = Graphics::current();
  if (!graphics || !graphics->ok() || graphics->device().backend() == GfxBackend::Null) return false;
  const int big = kCellSize * kSupersample;
  RenderTargetPtr target = RenderTarget::Create(big, big, 24);
  Texture2D shot(big, big);
  bool ok = true;
  {
    // A studio of its own: the caller's engine and its scene stay as they are.
    Engine engine;
    RenderSettings::Get().ambientLight = Color(0.52f, 0.54f, 0.62f, 1);
    RenderSettings::Get().fog = false;
    auto* key = GameObject::Create("key");
    key->transform().SetRotation(Quaternion::LookRotation(Vector3(0.55f, -0.62f, 0.55f)));
    Light* light = key->AddComponent<Light>();
    light->color = Color(1.0f, 0.95f, 0.88f, 1);
    light->intensity = 0.85f;

    auto* eye = GameObject::Create("camera");
    const Quaternion pitch = Quaternion::Euler(kPitch, 0, 0);
    const Vector3 centre(0, geometry.depth * kCentreInDepths, 0);
    // Steps back from the framed centre against the view direction, which keeps that centre in the
    // middle. With depth 10.4 the centre is at y = −4.576 and the camera 26.52 away, well inside
    // the fixed clip planes.
    eye->transform().SetPositionAndRotation(centre - (pitch * Vector3::forward()) * (geometry.depth * kDistanceInDepths),
                                            pitch);
    Camera* camera = eye->AddComponent<Camera>();
    camera->fieldOfView = kFieldOfView;
    camera->backgroundColor = Color(0, 0, 0, 0);
    camera->nearClipPlane = 1;
    camera->farClipPlane = 200;
    camera->targetTexture = target;

    for (int i = 0; i < CellCount(cones) && ok; ++i) {
      GameObject* cone = BuildCatalogCone(cones, i, geometry);
      // The cone turns, not the camera, so light and framing are the same in every cell.
      cone->transform().SetEulerAngles({0, kYaw, 0});
      camera->Render();
      ok = graphics->ReadPixels(target.get(), 0, 0, big, big, shot, 0, 0);
      // Gone before the next cone is built, so each shot holds a single one.
      DestroyImmediate(cone);
      // Average each block of samples; colour weighted by coverage, so edges keep their hue.
      const int col = i % kColumns, row = i / kColumns;
      const std::vector<std::uint8_t>& src = shot.pixels();
      std::vector<std::uint8_t>& dst = out.mutablePixels();
      for (int y = 0; y < kCellSize; ++y)
        for (int x = 0; x < kCellSize; ++x) {
          float r = 0, g = 0, b = 0, a = 0;
          for (int sy = 0; sy < kSupersample; ++sy)
            for (int sx = 0; sx < kSupersample; ++sx) {
              const std::size_t p =
                  (static_cast<std::size_t>(y * kSupersample + sy) * big + static_cast<std::size_t>(x * kSupersample + sx)) * 4;
              const float w = src[p + 3] / 255.0f;
              r += src[p] * w, g += src[p + 1] * w, b += src[p + 2] * w, a += w;
            }
          const std::size_t q =
              (static_cast<std::size_t>(row * kCellSize + y) * static_cast<std::size_t>(out.width()) +
               static_cast<std::size_t>(col * kCellSize + x)) * 4;
          const float n = static_cast<float>(kSupersample * kSupersample);
          // Dividing by the summed coverage undoes the weighting. Two opaque samples of red 200
          // beside two clear ones give 400 / 2 = 200, with alpha 255 · 2 / 4 = 127.5, rounded to
          // 128. A block with no coverage stays zero and avoids dividing by zero.
          dst[q] = static_cast<std::uint8_t>(a > 0 ? std::lround(std::min(255.0f, r / a)) : 0);
          dst[q + 1] = static_cast<std::uint8_t>(a > 0 ? std::lround(std::min(255.0f, g / a)) : 0);
          dst[q + 2] = static_cast<std::uint8_t>(a > 0 ? std::lround(std::min(255.0f, b / a)) : 0);
          dst[q + 3] = static_cast<std::uint8_t>(std::lround(255.0f * a / n));
        }
    }
  }
  target->Release();
  out.MarkChanged();
  if (!ok) Log::Warning("cone pictures: reading the studio's picture back failed; showing placeholders");
  return ok;
}

void ConePictures::Placeholder(const coneConfig& cones, Texture2D& out) {
  // A flat silhouette per cell: the wall's outline in the wafer colour under a band of
  // the rim colour, enough to tell the cards apart without a GPU.
  std::vector<std::uint8_t>& px = out.mutablePixels();
  // Clears cells that a render may have filled before its read-back failed.
  std::fill(px.begin(), px.end(), 0);
  const float top = 0.14f, bottom = 0.9f, half = 0.3f;
  for (int i = 0; i < CellCount(cones); ++i) {
    const coneData& c = cones.coneData[static_cast<std::size_t>(i)];
    const Color32 wafer = c.waferColor.ToColor32(), rim = c.rimColor.ToColor32();
    const int col = i % kColumns, row = i / kColumns;
    for (int y = 0; y < kCellSize; ++y) {
      const float fy = (static_cast<float>(y) + 0.5f) / kCellSize;
      if (fy < top - 0.04f || fy > bottom) continue;
      const bool band = fy < top;
      const float d = band ? 0.0f : (fy - top) / (bottom - top);
      // Halfway down the wall, fy = 0.52, d is 0.38 / 0.76 = 0.5; a profile radius of 0.5 there
      // gives 0.15 of the cell either side of the middle. The band takes the rim's radius, widened
      // to 0.318 when that is 1.
      const float radius = half * ProfileRadiusAt(c.profilePoints, d) * (band ? 1.06f : 1.0f);
      for (int x = 0; x < kCellSize; ++x) {
        const float fx = (static_cast<float>(x) + 0.5f) / kCellSize - 0.5f;
        if (std::fabs(fx) > radius) continue;
        const Color32 k = band ? rim : wafer;
        const std::size_t q = (static_cast<std::size_t>(row * kCellSize + y) * static_cast<std::size_t>(out.width()) +
                               static_cast<std::size_t>(col * kCellSize + x)) * 4;
        px[q] = k.r, px[q + 1] = k.g, px[q + 2] = k.b, px[q + 3] = 255;
      }
    }
  }
  out.MarkChanged();
}

}  // namespace ss
