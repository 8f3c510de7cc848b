#pragma once
// Pictures of a finished ice cream: the archive keeps the match view's picture, the gallery
// films the decorated one with its own camera. Both are 1024 × 1024 RGBA, read back from a
// render target. On the null device (no GPU) nothing is drawn and the read-back is a plain
// picture of the target's clear colour: it is used as the placeholder, and said once.
#include "platform/render/Camera.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/Texture.h"

namespace ss {

class CreationPictures {
 public:
  static constexpr int kSide = 1024;

  // TakePictures(rt): makes `target` the active render target (it stays active) and reads
  // its whole content into a new picture of its size. A plain placeholder of kSide when
  // there is no target or no renderer.
  static TexturePtr TakePictures(const RenderTargetPtr& target);
  // Renders `camera` once into a new kSide × kSide target with depth, reads it back, then
  // detaches and releases the target and clears the active one.
  static TexturePtr RenderOnce(Camera& camera);
  // True when pictures are real renders (a GPU device is current).
  static bool Real();
};

}  // namespace ss
